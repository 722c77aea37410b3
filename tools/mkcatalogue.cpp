// vocara-mkcatalogue INPUT OUTPUT: builds the encrypted product catalogue from a text file of rows,
// keyed with the password read from standard input (one line).
//
//   # a comment; blank lines are ignored
//   C<TAB>categorycode<TAB>category name
//   I<TAB>categorycode<TAB>item name
//
// A field of exactly \N is Null. Codes are whole numbers; names are stored as given. The whole
// input is checked before anything is written, and OUTPUT is replaced in one rename, so a failed
// run leaves OUTPUT as it was.
#include "core/storetext.h"
#include "storefile.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringDecoder>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace {

using storefile::Failure;
using storefile::Null;

enum Table { Categories, Items };

using storefile::Row; // the text is the name as store text

std::optional<std::int64_t> parseCode(const QString& field)
{
    if (field == Null)
        return std::nullopt;
    bool ok = false;
    const qlonglong value = field.toLongLong(&ok);
    // toLongLong takes blanks and a '+'; a code is written plainly.
    if (!ok || field != QString::number(value))
        throw Failure{QStringLiteral("category code \"%1\" is not a whole number").arg(field)};
    return value;
}

std::optional<std::string> parseName(const QString& field)
{
    if (field == Null)
        return std::nullopt;
    auto text = ado::toStoreText(field);
    if (!text)
        throw Failure{QStringLiteral("\"%1\" holds a character that the catalogue cannot hold").arg(field)};
    return text;
}

std::vector<Row> readRows(const QString& inputName)
{
    std::vector<Row> rows;
    QSet<std::int64_t> categoryCodes;
    storefile::readRows(inputName, 3, [&](int, const QStringList& fields) {
        Table table;
        if (fields[0] == QLatin1String("C"))
            table = Categories;
        else if (fields[0] == QLatin1String("I"))
            table = Items;
        else
            throw Failure{QStringLiteral("unknown row kind \"%1\" (expected C or I)").arg(fields[0])};
        Row row{table, parseCode(fields[1]), parseName(fields[2])};
        // The category box finds a category by its code: two of one code could not both be chosen.
        if (table == Categories && row.code) {
            if (categoryCodes.contains(*row.code))
                throw Failure{QStringLiteral("category code %1 is given twice").arg(*row.code)};
            categoryCodes.insert(*row.code);
        }
        rows.push_back(std::move(row));
    });
    return rows;
}

void writeStore(const char* path, const QByteArray& key, const std::vector<Row>& rows, const QString& outputName)
{
    // Names order regardless of the letter case of plain letters, as a shop's list is read.
    storefile::Store store(path, outputName, QStringLiteral("catalogue"), key,
                           {"CREATE TABLE categorymaster (categorycode INTEGER, category TEXT COLLATE NOCASE)",
                            "CREATE TABLE ITEMMASTER (categorycode INTEGER, Itemname TEXT COLLATE NOCASE)"},
                           {"INSERT INTO categorymaster (categorycode, category) VALUES (?, ?)",
                            "INSERT INTO ITEMMASTER (categorycode, Itemname) VALUES (?, ?)"});
    for (const Row& row : rows)
        store.insert(row);
    store.finish({"CREATE INDEX ITEMMASTER_categorycode_Itemname ON ITEMMASTER (categorycode, Itemname)"});
}

// One line of standard input, without its line end; not echoed when typed at a terminal.
QString readPassword()
{
    const bool terminal = isatty(STDIN_FILENO);
    termios saved{};
    if (terminal && tcgetattr(STDIN_FILENO, &saved) == 0) {
        std::fprintf(stderr, "Catalogue password: ");
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    std::string line;
    std::getline(std::cin, line);
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        std::fprintf(stderr, "\n");
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString password = decoder.decode(QByteArrayView(line.data(), qsizetype(line.size())));
    std::fill(line.begin(), line.end(), '\0');
    if (decoder.hasError())
        throw Failure{QStringLiteral("the password on standard input is not valid UTF-8")};
    return password;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: vocara-mkcatalogue INPUT OUTPUT   (the password on standard input)\n");
        return 2;
    }
    const QString inputName = QString::fromLocal8Bit(argv[1]);
    const QString outputName = QString::fromLocal8Bit(argv[2]);
    try {
        storefile::refuseInputAsOutput(inputName, outputName, QStringLiteral("catalogue"));
        const std::vector<Row> rows = readRows(inputName);
        // The program reads the password as text and keys the store with its UTF-8, as here.
        const QString password = readPassword();
        if (password.isEmpty())
            throw Failure{QStringLiteral("no password on standard input: the catalogue must be encrypted")};
        const QByteArray key = password.toUtf8();
        storefile::writeAtomically(outputName, QStringLiteral("catalogue"),
                                   [&](const char* path) { writeStore(path, key, rows, outputName); });
    } catch (const Failure& f) {
        storefile::print(f.message);
        return 1;
    }
    return 0;
}
