// The check groups of com_client; each is one CTest test.
#ifndef CORVELANTH_TESTS_COM_CLIENT_GROUPS_H_
#define CORVELANTH_TESTS_COM_CLIENT_GROUPS_H_

namespace corvelanth::comtest {

// Need the registered server.
void RegistryGroup();      // the keys registration wrote
void ObjectsGroup();       // creation, interfaces, members through the vtable
void DispatchGroup();      // GetIDsOfNames and Invoke
void TypeLibraryGroup();   // the registered type library, member by member
void LifetimeGroup();      // DllCanUnloadNow, locks, unloading
void BadInputGroup();      // null, non-text and very long operands
void NumbersGroup();       // numeric VARIANTs set into the operands through Invoke
void NumbersCommaGroup();  // the same with a comma as the user's decimal separator
void Interface2Group();    // _MathOperator2: both identifiers, its members bound early and late

// After unregistration.
void RegistryGoneGroup();

// With nothing registered, from com_client_regfree.exe.
void RegFreeGroup();

// After regsvr32 /n /i:user, and after /u /n /i:user (run by deploy-tests.sh).
void PerUserGroup();
void PerUserGoneGroup();

// Need no registration.
void VersionGroup();     // the version record of Corvelanth.dll
void TestBuildGroup();   // failures, operand text and the message box, via the test build
void TextGroup();        // the BSTR <-> UTF-8 conversion itself
void NumberTextGroup();  // the text of each numeric VARIANT, called directly

}  // namespace corvelanth::comtest

#endif  // CORVELANTH_TESTS_COM_CLIENT_GROUPS_H_
