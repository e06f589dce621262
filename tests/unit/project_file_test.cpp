#include "output/package_source_file.h"
#include "output/project_file.h"

#include <gtest/gtest.h>

TEST(ProjectFile, FileEntryIsTheFixedTextWithValuesVerbatim)
{
    const std::string entry = FileEntry("", "", "");
    EXPECT_EQ(entry.size(), 95u - 6u);  // the text less its three "%s"
    EXPECT_EQ(FileEntry("a&<\"b.pas", "u", "PascalCompiler"),
              "<FILE FILENAME=\"a&<\"b.pas\" FORMNAME=\"\" UNITNAME=\"u\" "
              "CONTAINERID=\"PascalCompiler\" DESIGNCLASS=\"\" LOCALCOMMAND=\"\"/>");
}

TEST(PackageSourceFile, GenerationStampUsesTheGivenSeparator)
{
    EXPECT_EQ(GenerationStamp({2024, 12, 31, 23, 59, 58}, '.'), "31-12-2024  23.59.58");
    EXPECT_EQ(GenerationStamp({1999, 1, 2, 3, 4, 5}, ':'), "02-01-1999  03:04:05");
}
