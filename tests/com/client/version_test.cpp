// The version record of Corvelanth.dll, read as installers read it.
#include <vector>

#include "client/check.h"
#include "client/groups.h"

namespace corvelanth::comtest {

// Loads the whole version record, checks its fixed part, then uses the first translation to find
// the string table. The pointers VerQueryValueW gives point into the record buffer, which
// therefore has to outlive them.
void VersionGroup() {
  std::wstring file = BesideClient(L"Corvelanth.dll");
  DWORD handle = 0;
  DWORD size = GetFileVersionInfoSizeW(file.c_str(), &handle);
  if (!Check(size > 0, "Corvelanth.dll has a version record")) return;
  std::vector<char> record(size);
  if (!Check(GetFileVersionInfoW(file.c_str(), 0, size, record.data()) != 0,
             "GetFileVersionInfo")) {
    return;
  }
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  if (Check(VerQueryValueW(record.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) &&
                length >= sizeof *fixed,
            "the fixed part")) {
    CheckEqual(fixed->dwSignature, 0xFEEF04BDul, "signature");
    // The high word is the major and the low word the minor number, so 0x00010000 reads as 1.0.
    CheckEqual(fixed->dwFileVersionMS, 0x00010000ul, "file version 1.0");
    CheckEqual(fixed->dwFileVersionLS, 0ul, "file version .0.0");
    CheckEqual(fixed->dwProductVersionMS, 0x00010000ul, "product version 1.0");
    CheckEqual(fixed->dwProductVersionLS, 0ul, "product version .0.0");
    CheckEqual(fixed->dwFileType, static_cast<DWORD>(VFT_DLL), "file type");
  }
  // Laid over the raw words of the record, so the language must stay before the code page.
  struct Translation {
    WORD language;
    WORD code_page;
  }* translation = nullptr;
  if (!Check(VerQueryValueW(record.data(), L"\\VarFileInfo\\Translation",
                            reinterpret_cast<void**>(&translation), &length) &&
                 length >= sizeof *translation,
             "the translation")) {
    return;
  }
  wchar_t block[64];
  // Four hex digits each, zero padded: language 0x0409 with code page 0x04b0 gives
  // \StringFileInfo\040904b0\, 25 characters of the 64.
  swprintf(block, 64, L"\\StringFileInfo\\%04x%04x\\", translation->language,
           translation->code_page);
  auto text = [&](const wchar_t* name) -> std::wstring {
    wchar_t* value = nullptr;
    UINT chars = 0;
    if (!VerQueryValueW(record.data(), (std::wstring(block) + name).c_str(),
                        reinterpret_cast<void**>(&value), &chars)) {
      return L"<none>";
    }
    return value;
  };
  CheckText(text(L"FileVersion"), L"1.0.0.0", "FileVersion");
  CheckText(text(L"ProductVersion"), L"1.0.0.0", "ProductVersion");
  CheckText(text(L"OriginalFilename"), L"Corvelanth.dll", "OriginalFilename");
  CheckText(text(L"ProductName"), L"Corvelanth", "ProductName");
  // Only the presence of the entry counts, not its text.
  Check(text(L"OLESelfRegister") != L"<none>", "marked self-registering (OLESelfRegister)");
}

}  // namespace corvelanth::comtest
