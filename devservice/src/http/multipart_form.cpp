/*
 * Parses a multipart/form-data body into its text fields by scanning for the boundary delimiter.
 * parse takes the boundary from the content type and finds the first delimiter. It then reads one
 * part at a time up to the next CRLF-prefixed delimiter, succeeding when it meets a closing "--"
 * and failing on anything else. Each part keeps only its Content-Disposition name and its raw
 * body, read as UTF-8 text, and any malformed part fails the whole form. Lookups return the first
 * field with a given name.
 */
#include "http/multipart_form.h"

#include "http/api_error.h"

namespace velora::dev {

namespace {

// A form with more parts than this is refused as a whole.
constexpr int kMaxParts = 200;
constexpr int kMaxBoundaryLength = 200;

QByteArray unquoted(QByteArray value) {
    value = value.trimmed();
    // A value is unwrapped only when it has a matching pair of quotes; anything inside the quotes
    // is left as it is.
    if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"')) {
        return value.mid(1, value.size() - 2);
    }
    return value;
}

// The value of parameter `key` in a header value such as `form-data; name="major_id"`.
std::optional<QByteArray> headerParameter(const QByteArray& headerValue, const QByteArray& key) {
    const QList<QByteArray> parameters = headerValue.split(';');
    for (const QByteArray& parameter : parameters) {
        const qsizetype equals = parameter.indexOf('=');
        if (equals < 0) {
            continue;
        }
        // Parameter names are matched case-insensitively after trimming, and the first match wins;
        // key itself must be given in lower case.
        if (parameter.left(equals).trimmed().toLower() == key) {
            return unquoted(parameter.mid(equals + 1));
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<QByteArray> MultipartForm::boundaryOf(const QByteArray& contentType) {
    if (!contentType.trimmed().toLower().startsWith("multipart/form-data")) {
        return std::nullopt;
    }
    const std::optional<QByteArray> boundary = headerParameter(contentType, "boundary");
    // An empty boundary, or one longer than kMaxBoundaryLength bytes, gives no form.
    if (!boundary || boundary->isEmpty() || boundary->size() > kMaxBoundaryLength) {
        return std::nullopt;
    }
    return boundary;
}

std::optional<QPair<QString, QString>> MultipartForm::parsePart(const QByteArray& part) {
    // The headers end at the first blank line; the rest of the part, up to the next delimiter, is
    // the value.
    const qsizetype headerEnd = part.indexOf("\r\n\r\n");
    if (headerEnd < 0) {
        return std::nullopt;
    }
    // Lines are split on LF only; the CR left at the end of each line is removed by the trim in
    // unquoted.
    const QList<QByteArray> headers = part.left(headerEnd).split('\n');
    for (const QByteArray& line : headers) {
        const qsizetype colon = line.indexOf(':');
        if (colon < 0 || line.left(colon).trimmed().toLower() != "content-disposition") {
            continue;
        }
        const std::optional<QByteArray> name = headerParameter(line.mid(colon + 1), "name");
        if (!name || name->isEmpty()) {
            return std::nullopt;
        }
        // headerEnd + 4 skips the CRLF CRLF pair itself.
        return QPair<QString, QString>(QString::fromUtf8(*name),
                                       QString::fromUtf8(part.mid(headerEnd + 4)));
    }
    return std::nullopt;
}

std::optional<MultipartForm> MultipartForm::parse(const QByteArray& contentType,
                                                  const QByteArray& body) {
    const std::optional<QByteArray> boundary = boundaryOf(contentType);
    if (!boundary) {
        return std::nullopt;
    }
    const QByteArray delimiter = "--" + *boundary;
    const QByteArray innerDelimiter = "\r\n" + delimiter;

    // The body may begin directly with the delimiter; otherwise the first delimiter must follow a
    // CRLF, and any preamble before it is skipped.
    qsizetype position = body.startsWith(delimiter) ? 0 : body.indexOf(innerDelimiter);
    if (position < 0) {
        return std::nullopt;
    }
    // Moves to just past the delimiter; when position came from innerDelimiter, this search finds
    // the same delimiter two bytes further on.
    position = body.indexOf(delimiter, position) + delimiter.size();

    MultipartForm form;
    while (true) {
        // Two dashes right after a delimiter close the form; any bytes after them are ignored.
        if (body.mid(position, 2) == "--") {
            return form;
        }
        if (body.mid(position, 2) != "\r\n") {
            return std::nullopt;
        }
        position += 2;
        // For boundary xyz, a part ends where "\r\n--xyz" begins, so the CRLF before each
        // delimiter belongs to the delimiter, not to the value.
        const qsizetype end = body.indexOf(innerDelimiter, position);
        // The limit is checked before the part is parsed, so reaching a 201st part refuses the
        // whole form.
        if (end < 0 || form.m_fields.size() >= kMaxParts) {
            return std::nullopt;
        }
        const std::optional<QPair<QString, QString>> field =
            parsePart(body.mid(position, end - position));
        if (!field) {
            return std::nullopt;
        }
        form.m_fields.append(*field);
        position = end + innerDelimiter.size();
    }
}

bool MultipartForm::contains(const QString& name) const {
    for (const auto& field : m_fields) {
        if (field.first == name) {
            return true;
        }
    }
    return false;
}

// With duplicate names, the first one sent is returned; a missing name gives an empty string.
QString MultipartForm::value(const QString& name) const {
    for (const auto& field : m_fields) {
        if (field.first == name) {
            return field.second;
        }
    }
    return {};
}

// An empty value counts as sent; only an absent field is refused.
QString MultipartForm::requireValue(const QString& name) const {
    if (!contains(name)) {
        throw ApiError(422, QStringLiteral("The field \"%1\" is required.").arg(name));
    }
    return value(name);
}

} // namespace velora::dev
