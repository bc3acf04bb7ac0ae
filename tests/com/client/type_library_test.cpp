// The registered type library read back: the library (version 1.1), each
// interface's flags, base and members in vtable order with their kinds and
// types (_MathOperator's eleven as in 1.0, then _MathOperator2's seven), and
// the class with its two interfaces.
#include "client/check.h"
#include "client/groups.h"

namespace corvelanth::comtest {
namespace {

// One parameter: its type (VT_PTR to `pointee` for an out parameter) and
// its flags.
struct Parameter {
  VARTYPE type;
  // Compared only when the library describes the parameter as VT_PTR. The rows without a pointer
  // leave it VT_EMPTY.
  VARTYPE pointee;
  // Compared after masking to the in, out and retval bits, so other PARAMFLAG bits in the library
  // do not fail the check.
  USHORT flags;
};

constexpr USHORT kIn = PARAMFLAG_FIN;
constexpr USHORT kRetval = PARAMFLAG_FOUT | PARAMFLAG_FRETVAL;

// One row stands for one FUNCDESC, not one name: a property with a get and a put takes two rows
// with the same name and id, as DivisionScale does. The row's index serves both as the GetFuncDesc
// index and as the offset from the interface's first vtable slot.
struct ExpectedMember {
  const wchar_t* name;
  MEMBERID id;
  INVOKEKIND kind;
  Parameter parameter;  // type VT_EMPTY: no parameter
};

// Vtable order, not id order. Row i is expected in slot 7 + i, so About sits in slot 7 and
// Division, the eleventh row, in slot 17. Moving a row changes the slot it is checked against.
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

// Continues the vtable where kMembers ends: Compare is expected in slot 18 and the put of
// DivisionScale, the seventh row, in slot 24.
constexpr ExpectedMember kMembers2[] = {
    {L"Compare", 0x60040000, INVOKE_FUNC, {VT_PTR, VT_I4, kRetval}},
    {L"Remainder", 0x60040001, INVOKE_FUNC, {VT_EMPTY, VT_EMPTY, 0}},
    {L"IntegerDivision", 0x60040002, INVOKE_FUNC, {VT_EMPTY, VT_EMPTY, 0}},
    {L"Power", 0x60040003, INVOKE_FUNC, {VT_EMPTY, VT_EMPTY, 0}},
    {L"SquareRoot", 0x60040004, INVOKE_FUNC, {VT_EMPTY, VT_EMPTY, 0}},
    {L"DivisionScale", 0x68040000, INVOKE_PROPERTYGET, {VT_PTR, VT_I4, kRetval}},
    {L"DivisionScale", 0x68040000, INVOKE_PROPERTYPUT, {VT_I4, VT_EMPTY, kIn}},
};

// One dual interface of the library and what to expect of it: its members
// begin at vtable slot `first_slot` (after IDispatch's seven and the base's).
struct ExpectedInterface {
  // Held by reference, so the IID must outlive this struct.
  const IID& iid;
  const wchar_t* name;
  const wchar_t* base;
  const ExpectedMember* members;
  // Serves as the number of rows and as the expected cFuncs, so it counts the interface's own
  // members without the inherited ones.
  UINT count;
  UINT first_slot;
};

// MEMBERID_NIL gives the name of the type itself, any other id the name of that member.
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

// Runs on the library from the registry and again on the one an object hands out, so both routes
// must give the same id, version and types. Without the attributes nothing further is checked.
void Library(ITypeLib* library) {
  TLIBATTR* attributes = nullptr;
  if (!CheckHr(library->GetLibAttr(&attributes), S_OK, "GetLibAttr")) return;
  Check(IsEqualGUID(attributes->guid, LIBID_Corvelanth), "library id");
  CheckEqual(attributes->wMajorVerNum, 1, "library major version");
  // The registry is asked for 1.0, yet 1.1 is expected: LoadRegTypeLib accepts a registered
  // library with the same major version and a higher minor one.
  CheckEqual(attributes->wMinorVerNum, 1, "library minor version");
  library->ReleaseTLibAttr(attributes);
  Bstr name;
  // Index -1 means the library itself; its types are numbered from 0, as in the loop below.
  library->GetDocumentation(-1, name.Out(), nullptr, nullptr, nullptr);
  CheckText(name.View(), L"Corvelanth", "library name");
  Bstr help;
  library->GetDocumentation(-1, nullptr, help.Out(), nullptr, nullptr);
  Check(!help.View().empty(), "the library has a help string");
  // A dual interface counts once, although it has a dispatch and a vtable description.
  CheckEqual(library->GetTypeInfoCount(), 3u, "the library holds two interfaces and the class");
  // In this order: the interfaces, oldest first, then the class.
  const wchar_t* kOrder[] = {L"_MathOperator", L"_MathOperator2", L"MathOperator"};
  for (UINT i = 0; i < 3; ++i) {
    Bstr type_name;
    library->GetDocumentation(static_cast<INT>(i), type_name.Out(), nullptr, nullptr, nullptr);
    CheckText(type_name.View(), kOrder[i], "type " + std::to_string(i));
  }
}

// A dual interface: its dispatch side with the type flags, then the vtable
// side member by member.
void Interface(ITypeLib* library, const ExpectedInterface& expected) {
  Ref<ITypeInfo> dispatch;
  const std::string face = Narrow(expected.name);
  // For a dual interface the lookup by IID gives the dispatch side; the vtable side is reached
  // from it further down.
  if (!CheckHr(library->GetTypeInfoOfGuid(expected.iid, dispatch.Out()), S_OK,
               "GetTypeInfoOfGuid(" + face + ")")) {
    return;
  }
  CheckText(NameOf(dispatch.get(), MEMBERID_NIL), expected.name, "interface name");
  CheckHelpString(dispatch.get(), MEMBERID_NIL, "the interface");
  TYPEATTR* attributes = nullptr;
  dispatch->GetTypeAttr(&attributes);
  CheckEqual(attributes->typekind, TKIND_DISPATCH, "dispatch side of a dual interface");
  // The flags both sides must carry. Each comparison adds the one bit its side has beyond these
  // and masks first, so unrelated flag bits are ignored while a missing one fails.
  constexpr WORD kFlags = TYPEFLAG_FHIDDEN | TYPEFLAG_FDUAL | TYPEFLAG_FNONEXTENSIBLE;
  CheckEqual(attributes->wTypeFlags & (kFlags | TYPEFLAG_FDISPATCHABLE),
             kFlags | TYPEFLAG_FDISPATCHABLE, "dispatch side: hidden, dual, nonextensible");
  dispatch->ReleaseTypeAttr(attributes);

  HREFTYPE vtable_ref = 0;
  Ref<ITypeInfo> vtable;
  // Index -1 leads from one side of a dual interface to the other, here from TKIND_DISPATCH to
  // TKIND_INTERFACE.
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
  // The vtable side lists only what the interface itself adds: seven for _MathOperator2, not
  // eighteen.
  CheckEqual(attributes->cFuncs, static_cast<WORD>(expected.count), face + ": member count");
  CheckEqual(attributes->cImplTypes, 1, "one base interface");
  vtable->ReleaseTypeAttr(attributes);
  HREFTYPE base_ref = 0;
  Ref<ITypeInfo> base;
  if (SUCCEEDED(vtable->GetRefTypeOfImplType(0, &base_ref)) &&
      SUCCEEDED(vtable->GetRefTypeInfo(base_ref, base.Out()))) {
    CheckText(NameOf(base.get(), MEMBERID_NIL), expected.base, face + ": base interface");
  }

  for (UINT i = 0; i < expected.count; ++i) {
    const ExpectedMember& want = expected.members[i];
    std::string what = face + " member " + std::to_string(i + 1) + " (" + Narrow(want.name) + ")";
    FUNCDESC* f = nullptr;
    // A row that cannot be read has no FUNCDESC to release, and skipping it still lets the later
    // rows be checked.
    if (!CheckHr(vtable->GetFuncDesc(i, &f), S_OK, what)) continue;
    // Looked up by the id the library gives, not the expected one, so a wrong id and a wrong name
    // are reported separately.
    CheckText(NameOf(vtable.get(), f->memid), want.name, what + " name");
    CheckHelpString(vtable.get(), f->memid, what);
    CheckEqual(static_cast<long>(f->memid), static_cast<long>(want.id), what + " dispatch id");
    CheckEqual(f->invkind, want.kind, what + " kind");
    CheckEqual(f->wFuncFlags, 0, what + " function flags");
    CheckEqual(f->callconv, CC_STDCALL, what + " calling convention");
    // oVft is a byte offset, so the slot is scaled by the pointer size: slot 18 is 144 in a 64-bit
    // client and 72 in a 32-bit one.
    CheckEqual(static_cast<long>(f->oVft),
               static_cast<long>((expected.first_slot + i) * sizeof(void*)), what + " vtable slot");
    // The vtable side keeps the real signature, with HRESULT returned and the result as a retval
    // parameter. The dispatch side would show the result as the return type.
    CheckEqual(f->elemdescFunc.tdesc.vt, VT_HRESULT, what + " returns HRESULT");
    bool has_parameter = want.parameter.type != VT_EMPTY;
    // The parameter array is read only after the count matched, so element 0 exists.
    if (CheckEqual(f->cParams, has_parameter ? 1 : 0, what + " parameter count") && has_parameter) {
      const ELEMDESC& p = f->lprgelemdescParam[0];
      CheckEqual(p.tdesc.vt, want.parameter.type, what + " parameter type");
      // lptdesc is a union member that holds a type only for kinds such as VT_PTR, so it must not
      // be followed for a plain VT_BSTR or VT_I4.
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
      // A put whose dispatch id a get shares (DivisionScale) shows the
      // get's names: the member's and the result's.
      bool shares_get = false;
      // The put of DivisionScale finds the get row with id 0x68040000 and so expects two names;
      // FirstNum has no get and expects one.
      for (UINT j = 0; j < expected.count; ++j) {
        shares_get = shares_get || (expected.members[j].id == want.id &&
                                    expected.members[j].kind == INVOKE_PROPERTYGET);
      }
      CheckEqual(found, want.kind == INVOKE_PROPERTYPUT && !shares_get ? 1u : 2u, what + " names");
      // GetNames allocates the strings for the caller to free. An entry it did not fill is still
      // null, which SysFreeString accepts.
      SysFreeString(names[0]);
      SysFreeString(names[1]);
    }
    // Comes last because p refers into the FUNCDESC.
    vtable->ReleaseFuncDesc(f);
  }
}

// Creatable, with _MathOperator2 as its default interface, _MathOperator
// beside it, and no source (event) interface.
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
  // A source interface would be counted here too and make it three.
  CheckEqual(attributes->cImplTypes, 2, "two interfaces, no events");
  info->ReleaseTypeAttr(attributes);
  const wchar_t* kImplemented[] = {L"_MathOperator2", L"_MathOperator"};
  // Compared for equality, so a source or restricted flag on either interface fails as well.
  const INT kFlags[] = {IMPLTYPEFLAG_FDEFAULT, 0};
  for (UINT i = 0; i < 2; ++i) {
    std::string what = "the class's interface " + std::to_string(i);
    // Neither expected value is -1, so a call that leaves the flags unset cannot pass for the
    // second interface's 0.
    INT flags = -1;
    info->GetImplTypeFlags(i, &flags);
    CheckEqual(flags, kFlags[i], what + " flags (default first)");
    HREFTYPE ref = 0;
    Ref<ITypeInfo> implemented;
    if (SUCCEEDED(info->GetRefTypeOfImplType(i, &ref)) &&
        SUCCEEDED(info->GetRefTypeInfo(ref, implemented.Out()))) {
      CheckText(NameOf(implemented.get(), MEMBERID_NIL), kImplemented[i], what);
    }
  }
}

}  // namespace

// Checks the library by way of the registry first, then by way of a live object, so a failure in
// the first part does not keep the second from running.
void TypeLibraryGroup() {
  Ref<ITypeLib> library;
  if (CheckHr(LoadRegTypeLib(LIBID_Corvelanth, 1, 0, LOCALE_NEUTRAL, library.Out()), S_OK,
              "LoadRegTypeLib(Corvelanth 1.0)")) {
    Library(library.get());
    Interface(library.get(), {IID__MathOperator, L"_MathOperator", L"IDispatch", kMembers,
                              sizeof kMembers / sizeof kMembers[0], 7});
    // The first slot is IDispatch's seven plus the eleven of _MathOperator, so a member added to
    // the base would move every slot here.
    Interface(library.get(), {IID__MathOperator2, L"_MathOperator2", L"_MathOperator", kMembers2,
                              sizeof kMembers2 / sizeof kMembers2[0], 7 + 11});
    Class(library.get());
  }
  // An object hands out the same library through IDispatch::GetTypeInfo.
  Ref<_MathOperator> object = CreateRegistered();
  Ref<ITypeInfo> info;
  Ref<ITypeLib> containing;
  UINT index = 0;
  // The order of the chain matters: info is used only once GetTypeInfo has succeeded, and
  // containing only once both calls have.
  if (object &&
      CheckHr(object->GetTypeInfo(0, LOCALE_USER_DEFAULT, info.Out()), S_OK,
              "IDispatch::GetTypeInfo") &&
      CheckHr(info->GetContainingTypeLib(containing.Out(), &index), S_OK, "GetContainingTypeLib")) {
    Library(containing.get());
  }
}

}  // namespace corvelanth::comtest
