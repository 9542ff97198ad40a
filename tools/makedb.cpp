// Writes the starting database at the path given on the command line, but
// only when no file of that name is there: a database that already exists,
// with whatever rows it holds, is never touched.

#include "core/DatabaseSchema.h"
#include "platform/DbError.h"

#include <QCoreApplication>
#include <QString>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <database file>\n", argc > 0 ? argv[0] : "QuorvaleMakeDb");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    try {
        if (DatabaseSchema::writeStartingDatabaseIfMissing(path))
            std::printf("Wrote the starting database %s\n", argv[1]);
        return 0;
    } catch (const DbError& e) {
        std::fprintf(stderr, "Could not write the starting database %s: %ld - %s\n", argv[1], e.number(),
                     e.what());
        return 1;
    }
}
