#pragma once

#include "text/code_page.h"

#include <cstddef>
#include <string_view>
#include <vector>

/// The values a project template takes, each by its number in "%N$s". Plain "%s" takes
/// the first six in order; the project says which values are written for XML.
enum class ProjectValue : std::size_t {
    kLibrary = 1, // «P.bpl»
    kObjectFiles, // «MyPack.obj src\A.obj», the first named after the package line
    kResourceFile, // «P.res»
    kPackageImports, // «rtl.bpi vcl.bpi», each required name with ".bpi"
    kMainSource, // «P.cpp»
    kFileEntries, // the FILE entries, each ending in CR LF
    kUnitFolders, // «src;..\Source;»
    kPackageResources, // « res\Gauge.dcr»
    kDescription, // the $DESCRIPTION text
    kUsageFlag, // « -Gpd», « -Gpr» or ""
    kIdeObjectFiles, // the object files as the IDE writes them
    kIdeImports, // the package imports as the IDE writes them
    kIdeFileEntries, // the FILE entries as the IDE writes them
    kPascalPackages, // « -LUdesignide»
    kIdeLibrary, // the library as the IDE names it: «JvCoreD60.bpl»
    kXmlResourceFile, // kResourceFile written for XML
    kXmlMainSource, // kMainSource written for XML
    kSwitches, // the Pascal compiler's switches: «-$YD -$W -$O- -$A8»
    kSymbols, // « -DRELEASE;X»
    kIncludeFolders, // « -Iinc;..\inc»
    kImageBase, // « -b:0x48000000»
    kLinkerLines, // the IDE's [Linker] lines
    kVersionLines, // the IDE's version sections
};

/// How many values a project template may take: the number of the last.
constexpr std::size_t kProjectValueCount = 23;
static_assert(static_cast<std::size_t>(ProjectValue::kVersionLines) == kProjectValueCount);

/// The index of a value in a list of them: value N at N - 1.
constexpr std::size_t IndexOf(ProjectValue value)
{
    return static_cast<std::size_t>(value) - 1;
}

/// A value the template takes: its text, counted in bytes (the text alone converts to
/// one), or written for XML in a code page, with the message of its refusal.
struct TemplateValue {
    TemplateValue(std::string_view text_) : text(text_) {}
    TemplateValue(const char* text_) : text(text_) {}
    TemplateValue(const AnsiString& text_) : text(text_) {}
    TemplateValue(std::string_view text_, const CodePage& xmlCodePage, std::string_view refusal_)
        : text(text_), xml(&xmlCodePage), refusal(refusal_)
    {
    }

    std::string_view text;
    const CodePage* xml = nullptr; // for a value written for XML, the code page of its text
    std::string_view refusal; // the failure when the template writes the value; "" when it may
};

/// Which of valueCount values a template takes, value N at N - 1. Throws ETemplateError
/// as FormatTemplate does for a template it refuses.
///   "%s %3$s|%%s" with 4 values => {true, false, true, false}
std::vector<bool> TemplateValuesUsed(std::string_view text, std::size_t valueCount,
                                     const AnsiString& templateName);

/// Fills "%s" (the next of the first six values), "%N$s" (value N) and "%%", with flags,
/// width and precision padded by blanks, counting an XML value's entities as one character.
/// Throws ETemplateError naming templateName and the line, or a written refusal as EValueError.
///   "[%5s|%-4s|%.2s] 100%%" with {"ab", "c", "xyz"} => "[   ab|c   |xy] 100%"
///   "%s %3$s %s %1$-3s|" with {"a", "b", "c"} => "a c b a  |"
///   "a\n%s\n" with {"b"} => "a\nb\n": the line breaks are the template's
AnsiString FormatTemplate(std::string_view text, const std::vector<TemplateValue>& values,
                          const AnsiString& templateName);
