// velora_devservice: the development learning service as a program.
#include "accounts/password_hasher.h"
#include "core/service_context.h"
#include "dev_service.h"
#include "majors/major_catalogue.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

using namespace velora::dev;

namespace {

// The password of the demo accounts, as the data folder's README gives it. It is shown
// only beside accounts whose stored hash it matches.
const QString kDemoPassword = QStringLiteral("rahasia123");
// Both the --api-key default and the value the welcome text compares against.
const QString kDefaultApiKey = QStringLiteral("velora-dev-key");

// Reads a single line; an empty line or no input exits with 1, otherwise prints PasswordHasher's
// stored form and exits with 0 without starting the service.
int hashPasswordFromStdin() {
    QTextStream in(stdin);
    const QString password = in.readLine();
    if (password.isEmpty()) {
        std::fputs("velora_devservice: no password on the standard input\n", stderr);
        return 1;
    }
    QTextStream(stdout) << PasswordHasher::hash(password) << '\n';
    return 0;
}

// Joins three facts with commas; e.g. a verified account with major 1 and no phone gives
// "verified, major 1 (<catalogue name>), no phone number".
QString describe(const Account& account, const MajorCatalogue& majors) {
    QStringList facts;
    facts << (account.verified ? QStringLiteral("verified") : QStringLiteral("not verified"));
    facts << (account.majorId ? QStringLiteral("major %1 (%2)")
                                    .arg(*account.majorId, majors.nameOf(*account.majorId))
                              : QStringLiteral("no major"));
    facts << (account.phoneNumber ? QStringLiteral("WhatsApp +") + *account.phoneNumber
                                  : QStringLiteral("no phone number"));
    return facts.join(QStringLiteral(", "));
}

// Called only after start succeeds, since the addresses, accounts and OTP lifetime are read from
// the running service.
void printWelcome(DevService& service, bool defaultKey, const QString& stateFile) {
    QTextStream out(stdout);
    out << "Velora development learning service\n"
        << "  API base address: " << service.baseUrl() << '\n'
        << "  Storage address:  " << service.storageUrl() << '\n'
        << "  IP echo address:  " << service.ipEchoUrl() << '\n'
        << "  API key:          "
        << (defaultKey ? QStringLiteral("the development default, ") + kDefaultApiKey
                       : QStringLiteral("the one given with --api-key"))
        << '\n'
        << "  State file:       "
        << (stateFile.isEmpty() ? QStringLiteral("none (accounts and sessions last until exit)")
                                : stateFile)
        << "\n\nDemo accounts:\n";
    for (const Account& account : service.accounts()) {
        // The demo password is printed only when it verifies against the account's stored hash;
        // any other account shows "own password".
        const QString password = PasswordHasher::verify(kDemoPassword, account.passwordHash)
                                     ? QStringLiteral("password ") + kDemoPassword
                                     : QStringLiteral("own password");
        // leftJustified only pads to 26 and 20 characters and never cuts, so a longer email or
        // password text pushes the later columns right.
        out << "  " << account.email.leftJustified(26) << ' ' << password.leftJustified(20) << ' '
            << describe(account, service.context().majors) << '\n';
    }
    // The lifetime is printed as its count of whole seconds.
    out << "\nOne-time codes are not sent anywhere. Each code is written to this log as\n"
        << "  \"Development OTP for +<phone>: <code>\"\n"
        << "and stays valid for " << service.otpLifetime().count() << " s.\n"
        << Qt::endl;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("velora_devservice"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Development learning service for the Velora client, on 127.0.0.1."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("Port to listen on (0: any free port)."),
                                        QStringLiteral("N"), QStringLiteral("8787"));
    const QCommandLineOption dataOption(
        QStringLiteral("data"), QStringLiteral("Folder of the demo data."), QStringLiteral("DIR"));
    const QCommandLineOption keyOption(QStringLiteral("api-key"),
                                       QStringLiteral("Expected x-api-key value."),
                                       QStringLiteral("K"), kDefaultApiKey);
    const QCommandLineOption stateOption(
        QStringLiteral("state"),
        QStringLiteral("Keep accounts and sessions in this file across restarts."),
        QStringLiteral("FILE"));
    const QCommandLineOption hashOption(
        QStringLiteral("hash-password"),
        QStringLiteral("Read a password from the standard input, print its stored form, exit."));
    const QCommandLineOption generatedOption(
        QStringLiteral("generated-books"),
        QStringLiteral("Add the generated books: 300 pages of about 7 KB, and a book numbered "
                       "10, 20, ..."));
    parser.addOptions(
        {portOption, dataOption, keyOption, stateOption, hashOption, generatedOption});
    // process answers --help and rejects unknown options itself, exiting the program in both
    // cases.
    parser.process(app);

    // Checked before the port and before the service exists, so hashing never opens a socket.
    if (parser.isSet(hashOption)) {
        return hashPasswordFromStdin();
    }

    bool portOk = false;
    // toUInt fails on signs and text; the upper bound is checked separately because toUInt accepts
    // larger values such as 70000.
    const uint port = parser.value(portOption).toUInt(&portOk);
    if (!portOk || port > 65535) {
        std::fputs("velora_devservice: --port needs a number from 0 to 65535\n", stderr);
        return 2;
    }

    DevService service;
    if (parser.isSet(dataOption)) {
        service.setDataDir(parser.value(dataOption));
    }
    service.setApiKey(parser.value(keyOption));
    // An unset --state gives an empty value, passed on as is, which the welcome text shows as no
    // state file.
    service.setStateFile(parser.value(stateOption));
    service.setGeneratedBooks(parser.isSet(generatedOption));
    // The cast is exact because port was checked to be at most 65535; 0 asks for any free port, as
    // the option text says.
    if (!service.start(static_cast<quint16>(port))) {
        QTextStream(stderr) << "velora_devservice: " << service.errorString() << Qt::endl;
        return 1;
    }
    // Compares values, so passing the default explicitly with --api-key is still reported as the
    // development default.
    printWelcome(service, parser.value(keyOption) == kDefaultApiKey, parser.value(stateOption));
    // Runs the event loop; its return value becomes the program's exit code.
    return QCoreApplication::exec();
}
