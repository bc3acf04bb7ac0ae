// The registered type library read back: the library, the interface's
// flags, the eleven members in vtable order with their kinds and types, and
// the class.
#include "client/check.h"
#include "client/groups.h"

namespace corvelanth::comtest {
namespace {

// One parameter: its type (VT_PTR to `pointee` for an out parameter) and
// its flags.
struct Parameter {
  VARTYPE type;
  VARTYPE pointee;
  USHORT flags;
};

constexpr USHORT kIn = PARAMFLAG_FIN;
constexpr USHORT kRetval = PARAMFLAG_FOUT | PARAMFLAG_FRETVAL;

struct ExpectedMember {
  const wchar_t* name;
  MEMBERID id;
  INVOKEKIND kind;
  Parameter parameter;  // type VT_EMPTY: no parameter
};

constexpr ExpectedMember kMembers[] = {
    {L"About", 0x60030006, INVOKE_FUNC, {VT_PTR, VT_BSTR, kRetval}},
    {L"ErrNum", 0x68030003, INVOKE_PROPERTYGET, {VT_PTR, VT_VARIANT, kRetval}},
    {L"ErrDescription", 0x68030002, INVOKE_PROPERTYGET, {VT_PTR, VT_VARIANT, kRetval}},
    {L"ExpeledTime", 0x60030008, INVOKE_FUNC, {VT_PTR, VT_VARIANT, kRetval}},
    {L"FirstNum", 0x68030001, INVOKE_PROPERTYPUT, {VT_BSTR, VT_EMPTY, kIn}},
    {L"SecondNum", 0x68030000, INVOKE_PROPERTYPUT, {VT_BSTR, VT_EMPTY, kIn}},
    {L"Result", 0x6003000A, INVOKE_FUNC, {VT_PTR, VT_BSTR, kRetval}},
    {L"Addtion", 0x6003000C, INVOKE_FUNC, {VT_PTR, VT_BOOL, kRetval}},
    {L"Subtraction", 0x6003000D, INVOKE_FUNC, {VT_PTR, VT_BOOL, kRetval}},
    {L"Multiply", 0x60030015, INVOKE_FUNC, {VT_EMPTY, VT_EMPTY, 0}},
    {L"Division", 0x6003001A, INVOKE_FUNC, {VT_EMPTY, VT_EMPTY, 0}},
};

std::wstring NameOf(ITypeInfo* info, MEMBERID id) {
  Bstr name;
  info->GetDocumentation(id, name.Out(), nullptr, nullptr, nullptr);
  return std::wstring(name.View());
}

// Object browsers show a help string for every type and member.
void CheckHelpString(ITypeInfo* info, MEMBERID id, const std::string& what) {
  Bstr help;
  info->GetDocumentation(id, nullptr, help.Out(), nullptr, nullptr);
  Check(!help.View().empty(), what + " has a help string");
}

void Library(ITypeLib* library) {
  TLIBATTR* attributes = nullptr;
  if (!CheckHr(library->GetLibAttr(&attributes), S_OK, "GetLibAttr")) return;
  Check(IsEqualGUID(attributes->guid, LIBID_Corvelanth), "library id");
  CheckEqual(attributes->wMajorVerNum, 1, "library major version");
  CheckEqual(attributes->wMinorVerNum, 0, "library minor version");
  library->ReleaseTLibAttr(attributes);
  Bstr name;
  library->GetDocumentation(-1, name.Out(), nullptr, nullptr, nullptr);
  CheckText(name.View(), L"Corvelanth", "library name");
  Bstr help;
  library->GetDocumentation(-1, nullptr, help.Out(), nullptr, nullptr);
  Check(!help.View().empty(), "the library has a help string");
  CheckEqual(library->GetTypeInfoCount(), 2u, "the library holds the interface and the class");
}

// The dual interface: its dispatch side with the type flags, then the
// vtable side member by member.
void Interface(ITypeLib* library) {
  Ref<ITypeInfo> dispatch;
  if (!CheckHr(library->GetTypeInfoOfGuid(IID__MathOperator, dispatch.Out()), S_OK,
               "GetTypeInfoOfGuid(_MathOperator)")) {
    return;
  }
  CheckText(NameOf(dispatch.get(), MEMBERID_NIL), L"_MathOperator", "interface name");
  CheckHelpString(dispatch.get(), MEMBERID_NIL, "the interface");
  TYPEATTR* attributes = nullptr;
  dispatch->GetTypeAttr(&attributes);
  CheckEqual(attributes->typekind, TKIND_DISPATCH, "dispatch side of a dual interface");
  constexpr WORD kFlags = TYPEFLAG_FHIDDEN | TYPEFLAG_FDUAL | TYPEFLAG_FNONEXTENSIBLE;
  CheckEqual(attributes->wTypeFlags & (kFlags | TYPEFLAG_FDISPATCHABLE),
             kFlags | TYPEFLAG_FDISPATCHABLE, "dispatch side: hidden, dual, nonextensible");
  dispatch->ReleaseTypeAttr(attributes);

  HREFTYPE vtable_ref = 0;
  Ref<ITypeInfo> vtable;
  if (!CheckHr(dispatch->GetRefTypeOfImplType(static_cast<UINT>(-1), &vtable_ref), S_OK,
               "vtable side") ||
      !CheckHr(dispatch->GetRefTypeInfo(vtable_ref, vtable.Out()), S_OK, "vtable side")) {
    return;
  }
  vtable->GetTypeAttr(&attributes);
  CheckEqual(attributes->typekind, TKIND_INTERFACE, "vtable side kind");
  CheckEqual(attributes->wTypeFlags & (kFlags | TYPEFLAG_FOLEAUTOMATION),
             kFlags | TYPEFLAG_FOLEAUTOMATION,
             "vtable side: hidden, dual, nonextensible, oleautomation");
  CheckEqual(attributes->cFuncs, 11, "eleven members");
  CheckEqual(attributes->cImplTypes, 1, "one base interface");
  vtable->ReleaseTypeAttr(attributes);
  HREFTYPE base_ref = 0;
  Ref<ITypeInfo> base;
  if (SUCCEEDED(vtable->GetRefTypeOfImplType(0, &base_ref)) &&
      SUCCEEDED(vtable->GetRefTypeInfo(base_ref, base.Out()))) {
    CheckText(NameOf(base.get(), MEMBERID_NIL), L"IDispatch", "derived from IDispatch");
  }

  constexpr std::size_t kCount = sizeof kMembers / sizeof kMembers[0];
  for (UINT i = 0; i < kCount; ++i) {
    const ExpectedMember& want = kMembers[i];
    std::string what = "member " + std::to_string(i + 1) + " (" + Narrow(want.name) + ")";
    FUNCDESC* f = nullptr;
    if (!CheckHr(vtable->GetFuncDesc(i, &f), S_OK, what)) continue;
    CheckText(NameOf(vtable.get(), f->memid), want.name, what + " name");
    CheckHelpString(vtable.get(), f->memid, what);
    CheckEqual(static_cast<long>(f->memid), static_cast<long>(want.id), what + " dispatch id");
    CheckEqual(f->invkind, want.kind, what + " kind");
    CheckEqual(f->wFuncFlags, 0, what + " function flags");
    CheckEqual(f->callconv, CC_STDCALL, what + " calling convention");
    CheckEqual(static_cast<long>(f->oVft), static_cast<long>((7 + i) * sizeof(void*)),
               what + " vtable slot");
    CheckEqual(f->elemdescFunc.tdesc.vt, VT_HRESULT, what + " returns HRESULT");
    bool has_parameter = want.parameter.type != VT_EMPTY;
    if (CheckEqual(f->cParams, has_parameter ? 1 : 0, what + " parameter count") && has_parameter) {
      const ELEMDESC& p = f->lprgelemdescParam[0];
      CheckEqual(p.tdesc.vt, want.parameter.type, what + " parameter type");
      if (p.tdesc.vt == VT_PTR) {
        CheckEqual(p.tdesc.lptdesc->vt, want.parameter.pointee, what + " result type");
      }
      CheckEqual(p.paramdesc.wParamFlags & (PARAMFLAG_FIN | PARAMFLAG_FOUT | PARAMFLAG_FRETVAL),
                 want.parameter.flags, what + " parameter flags");
      // A property put's value parameter is unnamed in a type library (the
      // name vFirstNum is the C++ one, in the generated header): GetNames
      // gives the member's name alone.
      BSTR names[2] = {nullptr, nullptr};
      UINT found = 0;
      vtable->GetNames(f->memid, names, 2, &found);
      CheckEqual(found, want.kind == INVOKE_PROPERTYPUT ? 1u : 2u, what + " names");
      SysFreeString(names[0]);
      SysFreeString(names[1]);
    }
    vtable->ReleaseFuncDesc(f);
  }
}

// Creatable, with _MathOperator as its one, default interface and no
// source (event) interface.
void Class(ITypeLib* library) {
  Ref<ITypeInfo> info;
  if (!CheckHr(library->GetTypeInfoOfGuid(CLSID_MathOperator, info.Out()), S_OK,
               "GetTypeInfoOfGuid(MathOperator)")) {
    return;
  }
  CheckText(NameOf(info.get(), MEMBERID_NIL), L"MathOperator", "class name");
  CheckHelpString(info.get(), MEMBERID_NIL, "the class");
  TYPEATTR* attributes = nullptr;
  info->GetTypeAttr(&attributes);
  CheckEqual(attributes->typekind, TKIND_COCLASS, "class kind");
  Check((attributes->wTypeFlags & TYPEFLAG_FCANCREATE) != 0, "the class is creatable");
  CheckEqual(attributes->cImplTypes, 1, "one interface, no events");
  info->ReleaseTypeAttr(attributes);
  INT flags = 0;
  info->GetImplTypeFlags(0, &flags);
  CheckEqual(flags, IMPLTYPEFLAG_FDEFAULT, "_MathOperator is the default interface");
  HREFTYPE ref = 0;
  Ref<ITypeInfo> implemented;
  if (SUCCEEDED(info->GetRefTypeOfImplType(0, &ref)) &&
      SUCCEEDED(info->GetRefTypeInfo(ref, implemented.Out()))) {
    CheckText(NameOf(implemented.get(), MEMBERID_NIL), L"_MathOperator", "the class implements");
  }
}

}  // namespace

void TypeLibraryGroup() {
  Ref<ITypeLib> library;
  if (CheckHr(LoadRegTypeLib(LIBID_Corvelanth, 1, 0, LOCALE_NEUTRAL, library.Out()), S_OK,
              "LoadRegTypeLib(Corvelanth 1.0)")) {
    Library(library.get());
    Interface(library.get());
    Class(library.get());
  }
  // An object hands out the same library through IDispatch::GetTypeInfo.
  Ref<_MathOperator> object = CreateRegistered();
  Ref<ITypeInfo> info;
  Ref<ITypeLib> containing;
  UINT index = 0;
  if (object &&
      CheckHr(object->GetTypeInfo(0, LOCALE_USER_DEFAULT, info.Out()), S_OK,
              "IDispatch::GetTypeInfo") &&
      CheckHr(info->GetContainingTypeLib(containing.Out(), &index), S_OK, "GetContainingTypeLib")) {
    Library(containing.get());
  }
}

}  // namespace corvelanth::comtest
