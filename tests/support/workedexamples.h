// SPDX-License-Identifier: MIT
#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

// The worked examples of the calculation, read from the one table that every test level checks
// (tests/data/worked_examples.tsv, its path compiled in as KELVARIN_WORKED_EXAMPLES).
namespace workedexamples {

struct Example {
    std::int32_t thickness = 0, width = 0, length = 0;
    QString result; // for the decimal symbol "." and the grouping symbol ","

    // Whether a user can type it into the fields (each dimension 0..100).
    bool inFieldRange() const
    {
        for (std::int32_t v : {thickness, width, length})
            if (v < 0 || v > 100)
                return false;
        return true;
    }
};

inline std::vector<Example> load(const char *path = KELVARIN_WORKED_EXAMPLES)
{
    QFile file(QString::fromUtf8(path));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "cannot read the worked examples: %s\n", path);
        std::abort();
    }
    std::vector<Example> examples;
    bool header = true;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).chopped(1);
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (std::exchange(header, false))
            continue;
        const QStringList cells = line.split(QLatin1Char('\t'));
        if (cells.size() != 4) {
            std::fprintf(stderr, "malformed worked example: %s\n", qPrintable(line));
            std::abort();
        }
        examples.push_back({cells[0].toInt(), cells[1].toInt(), cells[2].toInt(), cells[3]});
    }
    return examples;
}

} // namespace workedexamples
