# Install rules: the public header, the static and the shared library with a
# CMake package (find_package(Corvelanth) gives Corvelanth::corvelanth) and a
# pkg-config file, the corvelanth program and its manual page.
#
#   cmake --install build --prefix /usr/local
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(CORVELANTH_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Corvelanth)

# The public header needs C++17 (std::string_view); consumers get at least
# that. The libraries carry only install-relative include paths: their build
# paths are BUILD_INTERFACE, and the object library they are made of is not
# linked, so none of its paths is exported.
target_compile_features(corvelanth INTERFACE cxx_std_17)
target_compile_features(corvelanth_shared INTERFACE cxx_std_17)

install(FILES ${PROJECT_SOURCE_DIR}/include/corvelanth/math_operator.h ${PROJECT_SOURCE_DIR}/include/corvelanth/decimal.h ${PROJECT_SOURCE_DIR}/include/corvelanth/export.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/corvelanth)

# The libraries name "include" below the prefix as their include directory;
# another CMAKE_INSTALL_INCLUDEDIR is added to it.
set(CORVELANTH_EXTRA_INCLUDES)
if(NOT CMAKE_INSTALL_INCLUDEDIR STREQUAL "include")
  set(CORVELANTH_EXTRA_INCLUDES INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
endif()
install(TARGETS corvelanth corvelanth_shared EXPORT CorvelanthTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
        ${CORVELANTH_EXTRA_INCLUDES})
install(EXPORT CorvelanthTargets NAMESPACE Corvelanth:: DESTINATION ${CORVELANTH_CMAKE_DIR})

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/CorvelanthConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/CorvelanthConfig.cmake
                              INSTALL_DESTINATION ${CORVELANTH_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/CorvelanthConfigVersion.cmake
                                 VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/CorvelanthConfig.cmake
              ${PROJECT_BINARY_DIR}/CorvelanthConfigVersion.cmake
        DESTINATION ${CORVELANTH_CMAKE_DIR})

# pkg-config: the paths are relative to the file's own directory, so that the
# tree works wherever `cmake --install --prefix` puts it.
set(CORVELANTH_PC_LIBDIR ${CMAKE_INSTALL_LIBDIR})
set(CORVELANTH_PC_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR})
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
  set(CORVELANTH_PC_PREFIX ${CMAKE_INSTALL_PREFIX})
else()
  file(RELATIVE_PATH CORVELANTH_PC_UP "/prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/prefix")
  string(REGEX REPLACE "/$" "" CORVELANTH_PC_UP "${CORVELANTH_PC_UP}")
  set(CORVELANTH_PC_PREFIX "\${pcfiledir}/${CORVELANTH_PC_UP}")
  set(CORVELANTH_PC_LIBDIR "\${prefix}/${CMAKE_INSTALL_LIBDIR}")
endif()
if(NOT IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
  set(CORVELANTH_PC_INCLUDEDIR "\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}")
endif()
configure_file(${PROJECT_SOURCE_DIR}/cmake/corvelanth.pc.in ${PROJECT_BINARY_DIR}/corvelanth.pc
               @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/corvelanth.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

install(TARGETS corvelanth-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/cli/corvelanth.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
