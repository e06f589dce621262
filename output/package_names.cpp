#include "output/package_names.h"

#include "text/file_names.h"
#include "text/letter_case.h"

namespace {

/// An older Delphi package without its version, and its C++ Builder 6 name.
struct Renamed {
    const char* delphi;
    const char* cppBuilder;
};

const Renamed kRenamed[] = {
    {"VCL", "vcl"},       {"VCLX", "vclx"},     {"VCLDB", "vcldb"},      {"VCLDBX", "vcldbx"},
    {"VCLJPG", "vcljpg"}, {"VCLSMP", "vclsmp"}, {"VCLIE", "vclie"},      {"DCLSTD", "dclstd"},
    {"QRPT", "qrpt"},     {"INET", "inet"},     {"INETDB", "inetdb"},    {"NMFAST", "nmfast"},
    {"TEE", "tee"},       {"TEEUI", "teeui"},   {"TEEDB", "teedb"},      {"TEEQR", "teeqr"},
    {"DSS", "dss"},       {"DCLOCX", "dclocx"}, {"DSNIDE", "designide"}, {"VCLBDE", "bdertl"},
    {"VCLMID", "dsnap"},  {"VCLADO", "adortl"},
};

} // namespace

AnsiString CppBuilderPackageName(std::string_view required, UpperMapping upper)
{
    // The versions of Delphi 3, 4 and 5.
    const std::string_view version = required.substr(required.size() < 2 ? 0 : required.size() - 2);
    // A name shorter than two characters is compared whole and cannot match, so the subtraction
    // below never wraps around.
    if (version != "30" && version != "40" && version != "50")
        return AnsiString(required);
    const std::string_view name = required.substr(0, required.size() - 2);
    for (const Renamed& renamed : kRenamed) {
        if (EqualsUpperCase(name, renamed.delphi, upper))
            return renamed.cppBuilder;
    }
    // An unlisted name keeps its version: «ABC50» is cut to «ABC», matches no row and comes back
    // as «ABC50».
    return AnsiString(required);
}

AnsiString PackageKey(std::string_view baseName, const CodePage& codePage)
{
    return FoldedFileName(baseName, codePage.upper, codePage.isLeadByte);
}

AnsiString RequiredPackageKey(std::string_view required, const CodePage& codePage)
{
    // A package of an older Delphi is the C++ Builder 6 package the project imports.
    return PackageKey(CppBuilderPackageName(required, codePage.upper), codePage);
}
