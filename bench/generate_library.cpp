/*
 * Parses the seed, the game count and the target folder, then derives every size from the game
 * count through LibraryGenerator::Sizes::forGames. LibraryGenerator writes the libraries; if that
 * fails, its error is printed and the program returns 1.
 */
#include "bench/LibraryGenerator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

// Writes the benchmark libraries:
//   nkr_bench_generate [--seed N] [--games N | --small] <empty folder>
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Writes the NKR benchmark libraries into a new folder.");
    parser.addHelpOption();
    parser.addOption({"seed", "Seed of the generator.", "number", "20210315"});
    parser.addOption({"games",
                      "Games in the library (default 10000); the library, the second "
                      "database and the .nkr files grow in proportion.",
                      "number", "10000"});
    parser.addOption(
        {"small", "A tenth of the usual sizes (--games 1000), for trying things out."});
    parser.addPositionalArgument("folder", "The folder to write into (missing or empty).");
    parser.process(app);
    // Exactly one folder is required; anything else prints the help and exits with code 2, as a
    // game count below 10 also does.
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);

    // --small wins over --games, and a non-numeric --games reads as 0 and is refused below.
    const int games = parser.isSet("small") ? 1000 : parser.value("games").toInt();
    if (games < 10) {
        QTextStream(stderr) << "--games must be at least 10\n";
        return 2;
    }
    const LibraryGenerator::Sizes sizes = LibraryGenerator::Sizes::forGames(games);
    // A seed that is not a number reads as 0.
    LibraryGenerator generator(parser.value("seed").toULongLong(), sizes);
    QString error;
    if (!generator.generate(parser.positionalArguments().at(0), &error)) {
        QTextStream(stderr) << error << '\n';
        return 1;
    }
    return 0;
}
