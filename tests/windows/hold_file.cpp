// Keeps a file open the way another program would, until its standard input ends, so
// that the end-to-end suite can show how Quillan.exe shares the files it reads and
// writes.
//   hold_file read|write PATH
// Prints "held" once the file is open, or "failed", then waits.
#include <cstdio>
#include <cstring>
#include <share.h>

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    // Either way the holder lets everyone else read and write: a failure of the tool
    // then comes from what the tool itself refuses to share.
    const bool write = std::strcmp(argv[1], "write") == 0;
    std::FILE* file = _fsopen(argv[2], write ? "ab" : "rb", _SH_DENYNO);
    std::puts(file ? "held" : "failed");
    std::fflush(stdout);
    if (!file)
        return 1;
    while (std::getchar() != EOF) {
    }
    std::fclose(file);
    return 0;
}
