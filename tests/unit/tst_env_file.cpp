// The ".env" reader: values as a shell would read the assignments.
#include "core/config/env_file.h"

#include <QTest>

using namespace velora;

class EnvFileTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row is a single line. The expected value of KEY is written after the line.
    void readsValuesAsAShellWould_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("value"); // of KEY

        QTest::newRow("plain") << "KEY=abc"
                               << "abc";
        QTest::newRow("double quotes, then a comment") << "KEY=\"abc\" # dev key"
                                                       << "abc";
        QTest::newRow("single quotes, then a comment") << "KEY='abc'   # dev key"
                                                       << "abc";
        QTest::newRow("comment after a tab") << "KEY=abc\t# dev key"
                                             << "abc";
        QTest::newRow("comment after a blank") << "KEY=abc # dev key"
                                               << "abc";
        QTest::newRow("hash inside a word is kept") << "KEY=abc#def"
                                                    << "abc#def";
        QTest::newRow("hash right after = is kept") << "KEY=#abc"
                                                    << "#abc";
        QTest::newRow("export and a tab") << "export\tKEY=abc"
                                          << "abc";
        QTest::newRow("export and a blank") << "export KEY=abc"
                                            << "abc";
        // The line holds a backslash, a double quote, a dollar sign and a hash inside single
        // quotes. All of them are kept literally.
        QTest::newRow("single quotes are literal") << "KEY='a\\\"b $c # d'"
                                                   << "a\\\"b $c # d";
        QTest::newRow("double quotes keep blanks and hashes") << "KEY=\"a b # c\""
                                                              << "a b # c";
        // Inside double quotes, a backslash before a double quote, a backslash or a dollar sign is
        // dropped and the next character is kept.
        QTest::newRow("escapes inside double quotes") << "KEY=\"a\\\"b\\\\c\\$d\""
                                                      << "a\"b\\c$d";
        // A backslash before any other character is kept, so the value holds a backslash followed
        // by n, not a newline.
        QTest::newRow("other backslashes in double quotes stay") << "KEY=\"a\\nb\""
                                                                 << "a\\nb";
        // Unquoted, double-quoted and single-quoted pieces with no blank between them join into
        // one value.
        QTest::newRow("quoted parts join") << "KEY=ab\"c d\"'e'"
                                           << "abc de";
        QTest::newRow("empty value") << "KEY="
                                     << "";
        QTest::newRow("empty quotes") << "KEY=\"\""
                                      << "";
        // Blanks around the key, around the equals sign and at the line's ends are ignored, which
        // a shell would not allow.
        QTest::newRow("blanks around") << "  KEY = abc  "
                                       << "abc";
        // Everything after the first unquoted blank is dropped.
        QTest::newRow("value ends at an unquoted blank") << "KEY=abc def"
                                                         << "abc";
        // A trailing carriage return is ignored, so files with CRLF line endings read the same.
        QTest::newRow("carriage return of a Windows file") << "KEY=\"abc\"\r"
                                                           << "abc";
        // An unclosed quote does not drop the line. The value runs to the end of the line.
        QTest::newRow("unclosed quote runs to the end") << "KEY=\"abc"
                                                        << "abc";
        // Only the first equals sign splits the key from the value.
        QTest::newRow("an equals sign in the value") << "KEY=a=b"
                                                     << "a=b";
    }

    void readsValuesAsAShellWould() {
        QFETCH(QString, line);
        QFETCH(QString, value);
        // Each row parses on its own, and the row's value must be stored under KEY.
        const EnvFile file = EnvFile::parse(line);
        QVERIFY(file.contains(QStringLiteral("KEY")));
        QCOMPARE(file.value(QStringLiteral("KEY")), value);
    }

    void skipsCommentsAndLinesWithoutAKey() {
        // The lines cover a commented-out assignment, an indented comment, an empty key, a line
        // with no equals sign, "export" with no blank after it, and a quoted value with a trailing
        // comment.
        const EnvFile file = EnvFile::parse(QStringLiteral("# BASE_URL=http://x\n"
                                                           "   # indented comment\n"
                                                           "=value\n"
                                                           "not an assignment\n"
                                                           "exportKEY=1\n"
                                                           "X_API_KEY=\"key\" # dev key\n"));
        QVERIFY(!file.contains(QStringLiteral("BASE_URL")));
        // KEY is absent: without a blank after "export", the key becomes exportKEY.
        QVERIFY(!file.contains(QStringLiteral("KEY")));
        QCOMPARE(file.value(QStringLiteral("exportKEY")), QStringLiteral("1"));
        QCOMPARE(file.value(QStringLiteral("X_API_KEY")), QStringLiteral("key"));
    }
};

// The parser is tested on strings alone, with no application object or event loop.
QTEST_APPLESS_MAIN(EnvFileTest)
#include "tst_env_file.moc"
