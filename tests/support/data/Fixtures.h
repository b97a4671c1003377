#pragma once

#include "files/NkrFile.h"

#include <QByteArray>
#include <QString>

// The hand-written files under tests/ and what the tests expect of the program's output.
class Fixtures
{
public:
    // The bytes of tests/<relative>, e.g. "files/fixtures/ADF1240C.pnach".
    static QByteArray read(const QString& relative);
    static QString path(const QString& relative);

    // The six lines that follow "gametitle=" in every .pnach file, for the default
    // deployment values of the build.
    static QByteArray pnachBanner();
    // False when the build has other deployment values (website, social handle) than
    // the fixtures were written for; tests of byte-exact output skip then.
    static bool defaultDeployment();

    // Imports one .nkr file in its own import and returns what it did.
    static NkrReadResult importNkr(const QString& path);
};
