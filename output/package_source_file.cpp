#include "output/package_source_file.h"

namespace {

void AppendTwoDigits(AnsiString& out, int value)
{
    out += static_cast<char>('0' + value / 10 % 10);
    out += static_cast<char>('0' + value % 10);
}

} // namespace

void AddSeparatorLine(TStringList* Lines)
{
    Lines->Add("//---------------------------------------------------------------------------");
}

AnsiString GenerationStamp(const platform::LocalTime& time, char separator)
{
    AnsiString stamp;
    AppendTwoDigits(stamp, time.day);
    stamp += '-';
    AppendTwoDigits(stamp, time.month);
    stamp += '-';
    AppendTwoDigits(stamp, time.year / 100);
    AppendTwoDigits(stamp, time.year);
    stamp += "  ";
    AppendTwoDigits(stamp, time.hour);
    stamp += separator;
    AppendTwoDigits(stamp, time.minute);
    stamp += separator;
    AppendTwoDigits(stamp, time.second);
    return stamp;
}

void WritePackageSourceFile(const AnsiString& SourceFilePath, const AnsiString& creditLine,
                            TStringList* TemplateLines)
{
    TemplateLines->Clear();
    AddSeparatorLine(TemplateLines);
    TemplateLines->Add("// " + creditLine);
    TemplateLines->Add("// Generated: " +
                       GenerationStamp(platform::Now(), platform::TimeSeparator()));
    AddSeparatorLine(TemplateLines);
    TemplateLines->Add("#include <basepch.h>");
    TemplateLines->Add("#pragma hdrstop");
    AddSeparatorLine(TemplateLines);
    TemplateLines->Add("#pragma package(smart_init)");
    AddSeparatorLine(TemplateLines);
    TemplateLines->Add("//  Package Source.");
    AddSeparatorLine(TemplateLines);
    TemplateLines->Add("int WINAPI DllEntryPoint(HINSTANCE hinst, unsigned long reason, void*)");
    TemplateLines->Add("{");
    TemplateLines->Add("    return 1;");
    TemplateLines->Add("}");
    AddSeparatorLine(TemplateLines);
    platform::WriteFile(SourceFilePath, TemplateLines->Text());
}
