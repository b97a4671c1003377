#include "bench/LibraryGenerator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

// Writes the benchmark libraries: generate_library [--seed N] [--small] <empty folder>
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Writes the NKR benchmark libraries into a new folder.");
    parser.addHelpOption();
    parser.addOption({"seed", "Seed of the generator.", "number", "20210315"});
    parser.addOption({"small", "A tenth of the usual sizes, for trying things out."});
    parser.addPositionalArgument("folder", "The folder to write into (missing or empty).");
    parser.process(app);
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);

    LibraryGenerator::Sizes sizes;
    if (parser.isSet("small")) {
        sizes.games /= 10;
        sizes.cheats /= 10;
        sizes.bigGameCheats /= 10;
        sizes.secondGames /= 10;
        sizes.secondCheats /= 10;
        sizes.nkrFiles /= 10;
    }
    LibraryGenerator generator(parser.value("seed").toULongLong(), sizes);
    QString error;
    if (!generator.generate(parser.positionalArguments().at(0), &error)) {
        QTextStream(stderr) << error << '\n';
        return 1;
    }
    return 0;
}
