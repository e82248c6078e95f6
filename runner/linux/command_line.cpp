/*
 * Skips argv[0] and decodes each argument as UTF-8 with a fresh decoder, so an error in one
 * argument cannot carry into the next; invalid arguments become empty strings.
 */
#include "command_line.h"

#include <QStringDecoder>

namespace velora {

std::vector<std::string> CommandLineArgumentsUtf8(int argc, char** argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        const QByteArray raw(argv[i]);
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString text = decoder.decode(raw);
        arguments.push_back(decoder.hasError() ? std::string() : text.toStdString());
    }
    return arguments;
}

} // namespace velora
