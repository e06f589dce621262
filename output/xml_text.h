#pragma once

#include "text/code_page.h"

#include <string_view>

/// Text written for an attribute of XML 1.0, with the first byte put into it that no
/// attribute may hold (0x01 to 0x1F but a tab; a line break would be read back as a
/// blank), or 0: with one, the text may not be written.
struct XmlText {
    AnsiString text;
    unsigned char forbidden = 0;
};

/// Appends text with '&', '<', '>' and '"' written as entities; any other byte as it is.
///   «a<b "c"» => «a&lt;b &quot;c&quot;»
void AppendXml(XmlText& out, std::string_view text);

/// Appends a file or folder of a list, path followed by suffix, enclosed in &quot; when
/// it holds a blank, a tab or a ';', as the IDE writes it and as a search path needs it.
///   «my dir» => «&quot;my dir&quot;»,  («src\A», «.obj») => «src\A.obj»
void AppendXmlPath(XmlText& out, std::string_view path, std::string_view suffix = {});
