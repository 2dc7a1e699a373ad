// A stand-in program for the single-instance tests: it makes the program's own
// claim and says what came of it. With "hold" it keeps the claim until a line (or
// the end) arrives on its standard input.
#include "core/platform/SingleInstance.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstring>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 4)
        return 2;
    lexivane::SingleInstance instance(QString::fromLocal8Bit(argv[2]),
                                      QString::fromLocal8Bit(argv[1]));
    const bool claimed = instance.claim();
    std::puts(claimed ? "claimed" : "refused");
    std::fflush(stdout);
    if (claimed && std::strcmp(argv[3], "hold") == 0) {
        char line[16];
        if (!std::fgets(line, sizeof line, stdin))
            return 0;
    }
    return claimed ? 0 : 3;
}
