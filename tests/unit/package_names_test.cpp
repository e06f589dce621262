/*
 * Checks which required package names CppBuilderPackageName rewrites: known base names followed by
 * 30, 40 or 50 get their C++Builder name, and near misses come back as they were.
 */
#include "output/package_names.h"

#include "test_support.h"

#include <gtest/gtest.h>

TEST(PackageNames, OlderDelphiPackagesByTheirCppBuilderNames)
{
    struct Case {
        const char* required;
        const char* name;
    } const cases[] = {
        {"vcl50", "vcl"},
        {"VCLX50", "vclx"},
        {"VclJpg40", "vcljpg"},
        {"vcldbx30", "vcldbx"},
        {"dclstd40", "dclstd"},
        {"teeqr50", "teeqr"},
        {"dclocx50", "dclocx"},
        {"dsnide50", "designide"},
        {"DSNIDE40", "designide"},
        {"vclbde50", "bdertl"},
        {"vclmid40", "dsnap"},
        {"vclado50", "adortl"},
        // Another version, no version, another name or a name with more: unchanged.
        {"vcl60", "vcl60"},
        {"vcl", "vcl"},
        {"dsnide", "dsnide"},
        {"designide", "designide"},
        {"myvcl50", "myvcl50"},
        {"vcl50x", "vcl50x"},
        {"vcl 50", "vcl 50"},
        {"50", "50"},
        {"0", "0"},
        {"", ""},
        {"Jedi.vcl50", "Jedi.vcl50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.required);
        // The comparison is exact in case although matching ignores case: "VclJpg40" must give
        // "vcljpg", and "DSNIDE40" must give "designide".
        EXPECT_EQ(CppBuilderPackageName(c.required, AsciiUpper), c.name);
    }
}
