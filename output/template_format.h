#pragma once

#include "text/code_page.h"

#include <cstddef>
#include <string_view>
#include <vector>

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
    /// For a value written for XML, the code page of its characters; null for one
    /// counted in bytes.
    const CodePage* xml = nullptr;
    /// The message of the failure when the template writes the value; "" when it may.
    std::string_view refusal;
};

/// Which of valueCount values a template takes, each at its index: true for those it
/// writes. Throws ETemplateError as FormatTemplate does for a template it refuses.
///   "%s %3$s|%%s" with 4 values => {true, false, true, false}
std::vector<bool> TemplateValuesUsed(std::string_view text, std::size_t valueCount,
                                     const AnsiString& templateName);

/// Fills a project template without handing it to printf, and returns the text.
/// "%%" gives '%'; "%s" may carry flags from "-+ #0", a width and a precision of
/// decimal digits, and takes the next of the first six values. "%N$s", N from 1 to the
/// number of values written right after the '%', takes value N instead, wherever and as
/// often as it stands, with the same flags, width and precision after the "N$"; it does
/// not move the sequence of plain ones. '-' justifies left and padding is always blanks.
/// Width and precision count bytes; for a value written for XML they count characters, an
/// entity such as "&amp;" or a character of its code page one each, and the precision
/// keeps whole ones. Any other '%' sequence, more plain "%s" than the first six values, or
/// a value number beyond the values, throws ETemplateError naming templateName, the line
/// and the sequence (for a number beyond the values, "the template's values are numbered
/// 1 to C, not \"%N$s\"", C the number of values); writing a value with a refusal throws
/// EValueError with it. The text is a line list's: every line ends in CR LF.
///   "[%5s|%-4s|%.2s] 100%%" with {"ab", "c", "xyz"} => "[   ab|c   |xy] 100%"
///   "%s %3$s %s %1$-3s|" with {"a", "b", "c"} => "a c b a  |"
///   "[%1$.2s]" with {"&amp;b&lt;"} for XML => "[&amp;b]"
AnsiString FormatTemplate(std::string_view text, const std::vector<TemplateValue>& values,
                          const AnsiString& templateName);
