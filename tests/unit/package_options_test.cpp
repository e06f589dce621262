// What a package says about its own build: the compiler's switches, symbols, image base
// and library names in its source, the Delphi options file beside it, and how they reach
// the project's values.

#include "output/project.h"
#include "output/project_file.h"
#include "parser/options_file.h"
#include "parser/package_source.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Fixes the second argument at kSingleByte, so the cases here differ only in their source text; no
// double-byte reading passes through this helper.
PackageSource Parse(const std::string& text)
{
    return ParsePackageSource(text, kSingleByte);
}

/// The switches as "A8 O+ YD": every letter set, in the order of letters.
std::string Shown(const CompilerSwitches& switches)
{
    std::string shown;
    // The slot of a letter is its distance from 'A', 0 for 'A' to 25 for 'Z', so the array needs
    // at least 26 entries. Walking it in this order makes the result independent of the order in
    // the source: "{$O+}{$D-}{$L-}" is shown as "D- L- O+".
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const AnsiString& setting = switches[static_cast<std::size_t>(letter - 'A')];
        // An empty setting means nothing set the letter. The separating blank depends on whether
        // the result is still empty, so it goes before each entry but the first.
        if (!setting.empty())
            shown += (shown.empty() ? "" : " ") + std::string(1, letter) + setting;
    }
    return shown;
}

// Long names and letters share one slot, and the last valid setting wins. The letter Y has three
// states fed by two names: DEFINITIONINFO ON gives "D", REFERENCEINFO ON raises it to "+", and
// REFERENCEINFO OFF after that falls back to "D", not to "-".
TEST(SwitchDirectives, LongNamesAndOneLetterForms)
{
    // A row with empty switches states that the directive was ignored, not stored as given:
    // {$ALIGN 3}, {$A16} and {$Z8} leave nothing. One unusable entry voids its entire list, so
    // {$A+,Q} does not even set A, while {$B+, R- } shows that blanks around entries do no harm.
    struct Case {
        const char* source;
        const char* switches;
    } const cases[] = {
        {"{$ALIGN 8}{$ALIGN 4}", "A4"},
        {"{$ALIGN ON}", "A+"},
        {"{$A8}{$A2}", "A2"},
        {"{$ALIGN 3}{$A16}", ""},
        {"{$MINENUMSIZE 4}", "Z4"},
        {"{$Z1}", "Z1"},
        {"{$Z8}", ""},
        {"{$OPTIMIZATION ON}{$DEBUGINFO OFF}{$rangechecks on}", "D- O+ R+"},
        {"{$O+}{$D-}{$L-}", "D- L- O+"},
        {"{$A+,B-,C+}", "A+ B- C+"},
        {"{$B+, R- }", "B+ R-"},
        {"{$YD}", "YD"},
        {"{$Y-}", "Y-"},
        {"{$REFERENCEINFO ON}", "Y+"},
        {"{$DEFINITIONINFO ON}", "YD"},
        {"{$DEFINITIONINFO ON}{$REFERENCEINFO ON}", "Y+"},
        {"{$REFERENCEINFO ON}{$REFERENCEINFO OFF}", "YD"},
        {"{$DEFINITIONINFO OFF}{$REFERENCEINFO OFF}", "Y-"},
        {"{$BOOLEVAL OFF}{$ASSERTIONS ON}{$IMPORTEDDATA ON}{$LONGSTRINGS ON}", "B- C+ G+ H+"},
        {"{$IOCHECKS ON}{$WRITEABLECONST ON}{$TYPEINFO ON}{$OPENSTRINGS ON}", "I+ J+ M+ P+"},
        {"{$OVERFLOWCHECKS ON}{$TYPEDADDRESS OFF}{$SAFEDIVIDE OFF}", "Q+ T- U-"},
        {"{$VARSTRINGCHECKS ON}{$STACKFRAMES OFF}{$EXTENDEDSYNTAX ON}", "V+ W- X+"},
        // Not switches: files, stack sizes, letters C++ Builder's compiler has no use for,
        // settings a switch does not take, and a directive inside a comment.
        {"{$R *.res}{$R+}{$I inc.inc}{$L obj.obj}{$M 16384,1048576}", "R+"},
        {"{$E+}{$K-}{$OPTIMIZATION MAYBE}{$O}{$A+,Q}", ""},
        {"(* {$O+} *){ {$D-} }", ""},
        {"{$O+} {$O-}", "O-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        // The package line and the added line feed put the directives on a line of their own,
        // outside the requires and contains sections.
        EXPECT_EQ(Shown(Parse(std::string("package P;\n") + c.source + "\n").switches), c.switches);
    }
}

TEST(SwitchDirectives, SymbolsImageBaseAndLibraryNames)
{
    const PackageSource p = Parse("package P;\n{$DEFINE RELEASE}{$define X}{$DEFINE release}\n"
                                  "{ {$DEFINE HIDDEN} }{$DEFINE}\n"
                                  "{$IMAGEBASE $48000000}{$IMAGEBASE nonsense}\n"
                                  "{$LIBPREFIX 'my'}{$LIBSUFFIX 'D60'}{$LIBVERSION '2.0'}\n"
                                  "requires\n  rtl;\ncontains\n  A;\nend.\n");
    // {$DEFINE release} repeats RELEASE in another case, so only the first spelling stays. HIDDEN
    // sits inside an outer comment, and the {$DEFINE} without a name adds no empty entry.
    EXPECT_EQ(p.defines, (V{"RELEASE", "X"}));
    // The second directive has no readable number and leaves the earlier value in place.
    EXPECT_EQ(p.imageBase, 0x48000000u);
    EXPECT_EQ(p.libPrefix, "my");
    EXPECT_EQ(p.libSuffix, "D60");
    EXPECT_EQ(p.libVersion, "2.0");
    EXPECT_EQ(p.requiresList, V{"rtl"});

    const PackageSource none = Parse("package P;\n{$IMAGEBASE 4194304}\n");
    EXPECT_EQ(none.imageBase, 0x400000u);
    EXPECT_FALSE(none.libSuffix);
    EXPECT_TRUE(none.defines.empty());
}

// The range is that of 32 bits: $FFFFFFFF is the largest value taken, and $100000000 and
// 4294967296 are both one past it. A leading 0x works like '$', and blanks at the ends are
// ignored. Anything else, such as a sign, a stray letter or a '$' without digits, gives an empty
// result instead of a partly read number.
TEST(DelphiNumbers, DecimalAndHexadecimal)
{
    EXPECT_EQ(ParseDelphiNumber("$48000000"), 0x48000000u);
    EXPECT_EQ(ParseDelphiNumber(" 0x10 "), 16u);
    EXPECT_EQ(ParseDelphiNumber("4194304"), 0x400000u);
    EXPECT_EQ(ParseDelphiNumber("$FFFFFFFF"), 0xFFFFFFFFu);
    for (const char* bad : {"", "$", "$100000000", "4294967296", "12a", "-1"})
        EXPECT_FALSE(ParseDelphiNumber(bad)) << bad;
}

// Reads text made of [sections] and Name=value lines. Entries that differ only in ASCII case come
// out once, in their first spelling.
DelphiOptions Dof(const std::string& text)
{
    return ParseOptionsFile(text, OptionsForm::Dof, AsciiUpper);
}

// Reads text with one command-line switch to a line, where a line that does not begin with '-'
// counts as unreadable.
DelphiOptions Cfg(const std::string& text)
{
    return ParseOptionsFile(text, OptionsForm::Cfg, AsciiUpper);
}

TEST(OptionsFile, DofSections)
{
    // The text starts with a UTF-8 byte-order mark right before the first '['. It must be skipped,
    // or the first line would not be a section.
    const DelphiOptions o = Dof("\xEF\xBB\xBF[FileVersion]\r\nVersion=6.0\r\n[Compiler]\r\n"
                                "A=8\r\nB=0\r\nC=1\r\nE=0\r\nK=1\r\nO=1\r\nY=1\r\nZ=4\r\n"
                                "ShowHints=1\r\n[Linker]\r\nImageBase=4194304\r\n"
                                "[Directories]\r\nUnitOutputDir=..\\lib\r\n"
                                "SearchPath=..\\inc;$(DELPHI)\\Lib;\"my src\";..\\INC\r\n"
                                "Conditionals=RELEASE;X;release\r\n"
                                "; a comment\r\n\r\n[Version Info]\r\nMajorVer=6\r\n"
                                "[Version Info Keys]\r\nCompanyName=Zeos\r\nBuiltBy=me\r\n");
    EXPECT_EQ(o.badLine, 0u);
    // A value of 0 becomes "-" and 1 becomes "+", except that Y=1 becomes "D"; A=8 and Z=4 keep
    // their numbers. E and K are read without complaint but set no switch, and neither does the
    // longer name ShowHints.
    EXPECT_EQ(Shown(o.switches), "A8 B- C+ O+ YD Z4");
    EXPECT_EQ(o.imageBase, 0x400000u);
    // The path is split at ';' and the quotes around "my src" are removed. ..\INC repeats ..\inc
    // and is dropped, $(DELPHI)\Lib goes to macroFolders, and UnitOutputDir adds no folder.
    EXPECT_EQ(o.unitFolders, (V{"..\\inc", "my src"}));
    // One SearchPath fills both lists in this form, whereas the cfg form has -U for units and -I
    // for includes.
    EXPECT_EQ(o.includeFolders, o.unitFolders);
    EXPECT_EQ(o.macroFolders, V{"$(DELPHI)\\Lib"});
    EXPECT_EQ(o.conditionals, (V{"RELEASE", "X"}));
    ASSERT_EQ(o.versionInfo.size(), 1u);
    EXPECT_EQ(o.versionInfo[0], (IniEntry{"MajorVer", "6"}));
    ASSERT_EQ(o.versionKeys.size(), 2u);
    EXPECT_EQ(o.versionKeys[1], (IniEntry{"BuiltBy", "me"}));
    // A repeated name takes its last value, so Y=2 followed by Y=0 ends as "Y-".
    EXPECT_EQ(Shown(Dof("[Compiler]\nY=2\nY=0\nA=0\n").switches), "A- Y-");
}

TEST(OptionsFile, CfgSwitches)
{
    const DelphiOptions o = Cfg("-$A8\n-$B-\n-$YD\n-$M16384,1048576\n-cg\n-H+\n-M\n"
                                "-K$00400000\n-N0\"build\"\n-LE\"V:\\Bpl\"\n-E..\\bin\n"
                                "-U\"build\";..\\src\n-U$(DELPHI)\\Lib\n-I\"inc\"\n"
                                "-DRELEASE;DEBUG\n");
    // Switches with no use here, such as -$M, -cg, -H+ and -LE, still count as readable lines, and
    // -$M and -H+ leave no letter in the switches.
    EXPECT_EQ(o.badLine, 0u);
    EXPECT_EQ(Shown(o.switches), "A8 B- YD");
    EXPECT_EQ(o.imageBase, 0x400000u);
    // Repeated -U lines add up: the first gives two folders, the second only a macro folder, which
    // is kept apart.
    EXPECT_EQ(o.unitFolders, (V{"build", "..\\src"}));
    EXPECT_EQ(o.includeFolders, V{"inc"});
    EXPECT_EQ(o.macroFolders, V{"$(DELPHI)\\Lib"});
    EXPECT_EQ(o.conditionals, (V{"RELEASE", "DEBUG"}));
}

// badLine counts from 1, and 0 means that the entire text was read. An unreadable character
// matters only where the value is used: in Conditionals it is reported, in RunParams it is not. A
// missing '=' is reported in any section, used or not.
TEST(OptionsFile, TheFirstLineThatCannotBeReadIsNamed)
{
    const std::string kNul(1, kUnreadable); // a character that could not be read
    struct Case {
        const char* what;
        // Holds the finished result, so the parsing happens while the table is built and the loop
        // only compares.
        DelphiOptions options;
        std::size_t badLine;
    } const cases[] = {
        {"no '='", Dof("[Compiler]\nA=8\nnonsense\n"), 3},
        {"unclosed section", Dof("[Compiler\n"), 1},
        {"switch value", Dof("[Compiler]\nO=7\n"), 2},
        {"image base", Dof("[Linker]\nImageBase=big\n"), 2},
        {"unreadable character", Dof("[Directories]\nSearchPath=a\nConditionals=X" + kNul + "Y"),
         3},
        {"unreadable in the version", Dof("[Version Info Keys]\nA=\x01\nB=" + kNul + "!"), 3},
        {"unreadable where nothing is taken", Dof("[Parameters]\nRunParams=" + kNul + "!\n"), 0},
        {"cfg without '-'", Cfg("-$O+\nO+\n"), 2},
        {"cfg image base", Cfg("-K$4000000000\n"), 1},
        {"no '=' in any section", Dof("[Parameters]\nRunParams\n"), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.options.badLine, c.badLine);
    }
}

TEST(OptionsFile, NamesLookedFor)
{
    // With true only the lower-case extensions are listed; with false each is followed by its
    // upper-case form. The .dof names come before the .cfg names in both lists, and the folder is
    // kept as written.
    EXPECT_EQ(OptionsFileNames("src\\Jcl.dpk", true, NoLeadBytes),
              (std::vector<AnsiString>{"src\\Jcl.dof", "src\\Jcl.cfg"}));
    EXPECT_EQ(OptionsFileNames("d6/Jcl.dpk", false, NoLeadBytes),
              (std::vector<AnsiString>{"d6/Jcl.dof", "d6/Jcl.DOF", "d6/Jcl.cfg", "d6/Jcl.CFG"}));
}

TEST(OptionsFile, WarningsAndNothingFromAFileThatCannotBeRead)
{
    Warnings warnings;
    const DelphiOptions bad = ReadOptions(
        {"P.dof", {"[Compiler]\nO=1\nbroken\n"}, OptionsForm::Dof}, AsciiUpper, warnings);
    // O=1 was read before the broken third line, yet it is dropped too: a file is used in full or
    // not at all.
    EXPECT_EQ(Shown(bad.switches), "");
    EXPECT_EQ(warnings, (Warnings{"P.dof, line 3: cannot be read; the options file is not used"}));

    // Both calls get the same object, so it is emptied to let the comparison below cover the
    // second call alone.
    warnings.clear();
    const DelphiOptions macro = ReadOptions(
        {"P.cfg", {"-U$(DELPHI)\\Lib;src;$(BCB)\\Lib\n"}, OptionsForm::Cfg}, AsciiUpper, warnings);
    // A macro folder costs only itself and one warning; the plain folder between the two stays.
    EXPECT_EQ(macro.unitFolders, V{"src"});
    EXPECT_EQ(warnings,
              (Warnings{"P.cfg: the folder $(DELPHI)\\Lib names a macro of the Delphi IDE and is "
                        "left out",
                        "P.cfg: the folder $(BCB)\\Lib names a macro of the Delphi IDE and is "
                        "left out"}));
}

// A run suffix that is present replaces the source's suffix even when it is empty: for d60,
// nullopt gives JvCoreD60.bpl but an empty string gives JvCore.bpl. The base name comes from the
// first argument, so the source named X still gives libJvCore70.bpl.
TEST(LibraryName, PrefixBaseSuffix)
{
    PackageSource plain;
    PackageSource d60 = Parse("package JvCore;\n{$LIBSUFFIX 'D60'}\n");
    PackageSource both = Parse("package X;\n{$LIBPREFIX 'lib'}{$LIBSUFFIX '70'}\n");
    struct Case {
        // Points at the locals above, which have to outlive the table.
        const PackageSource* package;
        std::optional<AnsiString> runSuffix;
        const char* name;
    } const cases[] = {
        {&plain, std::nullopt, "JvCore.bpl"},         {&d60, std::nullopt, "JvCoreD60.bpl"},
        {&d60, AnsiString("C60"), "JvCoreC60.bpl"},   {&d60, AnsiString(), "JvCore.bpl"},
        {&plain, AnsiString("C60"), "JvCoreC60.bpl"}, {&both, std::nullopt, "libJvCore70.bpl"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LibraryName("JvCore", *c.package, {{}, c.runSuffix}), c.name);
    }
}

/// The project of a package source with a template, the options and the run's suffix.
std::string Project(const std::string& templateText, const std::string& source,
                    const PackageSettings& settings = {})
{
    // "P.dpk" is the name that error messages show, and the last "P" is the base of the library
    // name, as in P.bpl.
    return MakeProjectFile(templateText, {"P.dpk", "t.bpt", "P"}, Parse(source), settings,
                           kSingleByte);
}

TEST(OptionValues, NothingSaidGivesTodaysText)
{
    // Each %N$s is replaced by value N, and the bars make empty values visible. The line feeds of
    // the template come out as CR LF.
    const std::string project =
        Project("%15$s|%18$s|%19$s|%20$s|%21$s|%22$s|\n%23$s\n", "package P;\n");
    EXPECT_EQ(project, "P.bpl|-$YD -$W -$O- -$A8|||||\r\n"
                       "[Version Info]\r\nIncludeVerInfo=0\r\nAutoIncBuild=0\r\nMajorVer=1\r\n"
                       "MinorVer=0\r\nRelease=0\r\nBuild=0\r\nDebug=0\r\nPreRelease=0\r\n"
                       "Special=0\r\nPrivate=0\r\nDLL=0\r\nLocale=1033\r\nCodePage=1252\r\n\r\n"
                       "[Version Info Keys]\r\nCompanyName=\r\nFileDescription=\r\n"
                       "FileVersion=1.0.0.0\r\nInternalName=\r\nLegalCopyright=\r\n"
                       "LegalTrademarks=\r\nOriginalFilename=\r\nProductName=\r\n"
                       "ProductVersion=1.0.0.0\r\nComments=\r\n");
}

TEST(OptionValues, TheSourceOverTheOptionsFileOverTheTemplate)
{
    PackageSettings settings;
    // O is set here and in the source with opposite values, so the result tells which one wins; R
    // and W are set only here and must come through.
    settings.options = Dof("[Compiler]\nO=0\nR=1\nW=1\n[Linker]\nImageBase=4194304\n"
                           "[Directories]\nSearchPath=..\\inc;..\\src\nConditionals=RELEASE\n"
                           "[Version Info]\nMajorVer=6\nIncludeVerInfo=1\n"
                           "[Version Info Keys]\nCompanyName=A & B\nBuiltBy=me\n");
    settings.libSuffix = "C60";
    const std::string source =
        "package P;\n{$OPTIMIZATION ON}{$A4}{$Z4}{$DEFINE X}{$DEFINE release}"
        "\n{$IMAGEBASE $48000000}{$LIBSUFFIX 'D60'}\ncontains\n  A in 'src\\A.pas';"
        "\nend.\n";
    // The source's O+ and A4 beat O=0 and the default A8, W=1 replaces the bare -$W, and -$YD
    // stays since nobody set Y. The options file's RELEASE comes before X and absorbs the source's
    // release. The unit's own folder, src, comes before the search folders.
    EXPECT_EQ(Project("%15$s|%7$s|%18$s|%19$s|%20$s|%21$s\n", source, settings),
              "PC60.bpl|src;..\\inc;..\\src;|-$YD -$W+ -$O+ -$A4 -$R+ -$Z4|"
              " -DRELEASE;X| -I..\\inc;..\\src| -b:0x48000000\r\n");
    // The run's C60 beats the source's D60. Once one of the three library values is set, all three
    // lines are written, the unset ones empty.
    EXPECT_EQ(Project("%22$s  </IDEOPTIONS>\n", source, settings),
              "\r\n[Linker]\r\nLibPrefix=\r\nLibSuffix=C60\r\nLibVersion=\r\n  </IDEOPTIONS>\r\n");
    const std::string version = Project("%23$s\n", source, settings);
    // Each expected text includes the line ends around it, so only a full line can match. BuiltBy
    // is not among the default keys and therefore follows Comments, the last of them.
    for (const char* line : {"\r\nIncludeVerInfo=1\r\n", "\r\nMajorVer=6\r\n",
                             "\r\nCompanyName=A &amp; B\r\n", "\r\nComments=\r\nBuiltBy=me\r\n"})
        EXPECT_NE(version.find(line), std::string::npos) << line;
    // Without the source's image base, the options file's.
    EXPECT_EQ(Project("%21$s\n", "package P;\n", settings), " -b:0x400000\r\n");
}

TEST(OptionValues, ValuesAreWrittenForXml)
{
    PackageSettings settings;
    settings.options = Cfg("-I\"a b\";x&y\n-DA<B\n");
    // The quotes around "a b" stay because of the blank in it, and are then escaped like '&' and
    // the less-than sign.
    EXPECT_EQ(Project("%20$s|%19$s|%15$s\n", "package P;\n{$LIBPREFIX 'a&'}\n", settings),
              " -I&quot;a b&quot;;x&amp;y| -DA&lt;B|a&amp;P.bpl\r\n");
    // The message itself is compared, so the exception is caught by hand. If nothing is thrown,
    // ADD_FAILURE fails the test, which would otherwise pass without a check.
    try {
        Project("%22$s", "package P;\n{$LIBSUFFIX 'a\x01'}\n");
        ADD_FAILURE() << "a control character was written";
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()),
                  "P.dpk: value 22, the linker lines, would hold the control character \\x01, "
                  "which XML does not allow");
    }
}

} // namespace
