/*
 * Parses style declarations and a few CSS value types into optional results, where no value means
 * unreadable. number() refuses non-numeric and non-finite text and is shared by lengths, colour
 * channels and alpha; channel() turns a plain or percent channel into 0 to 255, or -1 when
 * unreadable.
 */
#include "presentation/widgets/html/css_values.h"

#include <QRegularExpression>
#include <QStringList>
#include <cmath>

namespace velora {

namespace {

// Lengths beyond this are typing errors or attacks; nothing on a page needs more.
constexpr qreal kMaxLength = 10000;

std::optional<qreal> number(QStringView text) {
    bool ok = false;
    const qreal value = text.toDouble(&ok);
    // Refuses NaN and infinities, so no later product or clamp sees them.
    if (!ok || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

int channel(QString text) {
    text = text.trimmed();
    if (text.endsWith(QLatin1Char('%'))) {
        const auto share = number(QStringView(text).chopped(1));
        // A percentage scales to 255: 50% gives lround(127.5) = 128. Out-of-range values clamp, so
        // 300 reads as 255.
        return share ? std::clamp(static_cast<int>(std::lround(*share * 2.55)), 0, 255) : -1;
    }
    const auto value = number(text);
    return value ? std::clamp(static_cast<int>(std::lround(*value)), 0, 255) : -1;
}

} // namespace

HtmlStyleMap CssValues::parseDeclarations(const QString& styleAttribute) {
    // Made once: compiling it for each declaration cost more than the rest of a page's styles.
    static const QRegularExpression important(QStringLiteral("\\s*!\\s*important$"),
                                              QRegularExpression::CaseInsensitiveOption);
    HtmlStyleMap declarations;
    const QStringList parts = styleAttribute.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        const qsizetype colon = part.indexOf(QLatin1Char(':'));
        // A colon at 0 means an empty name and -1 means none; either drops the part.
        if (colon <= 0) {
            continue;
        }
        const QString name = part.left(colon).trimmed().toLower();
        QString value = part.mid(colon + 1).trimmed();
        // The pattern runs only when a "!" is present, and strips only a trailing !important.
        if (value.contains(QLatin1Char('!'))) {
            value.remove(important);
        }
        // A part with an empty value, such as "color:" alone, is dropped.
        if (!name.isEmpty() && !value.isEmpty()) {
            declarations.insert(name, value);
        }
    }
    return declarations;
}

std::optional<qreal> CssValues::length(const QString& text, qreal fontSize, qreal rootFontSize,
                                       qreal percentBase) {
    const QString value = text.trimmed().toLower();
    struct Unit {
        const char* suffix;
        qreal factor;
    };
    // "rem" is tried before "em" because it also ends in "em": "2rem" read as em would leave "2r",
    // which is no number.
    const Unit units[] = {{"px", 1.0},
                          {"pt", 4.0 / 3.0},
                          {"rem", rootFontSize},
                          {"em", fontSize},
                          {"%", percentBase / 100}};
    for (const Unit& unit : units) {
        const QLatin1String suffix(unit.suffix);
        if (value.endsWith(suffix)) {
            const auto amount = number(QStringView(value).chopped(suffix.size()));
            if (!amount || *amount < 0) {
                return std::nullopt;
            }
            // Capped at kMaxLength: 20000px returns 10000.
            return std::min(*amount * unit.factor, kMaxLength);
        }
    }
    const auto bare = number(value);
    // A unitless number is read only when it is zero; "12" alone is none.
    if (bare && *bare == 0) {
        return 0.0;
    }
    return std::nullopt;
}

std::optional<QColor> CssValues::color(const QString& text) {
    const QString value = text.trimmed().toLower();
    if (value == QLatin1String("transparent")) {
        return QColor(Qt::transparent);
    }
    static const QRegularExpression functional(
        QStringLiteral("^rgba?\\(([^,]+),([^,]+),([^,)]+)(?:,([^)]+))?\\)$"));
    // Only a value starting with its "r" can be rgb(); most are names or #hex.
    const auto match = value.startsWith(QLatin1Char('r'))
                           ? functional.match(QString(value).remove(QLatin1Char(' ')))
                           : QRegularExpressionMatch();
    if (match.hasMatch()) {
        const int r = channel(match.captured(1));
        const int g = channel(match.captured(2));
        const int b = channel(match.captured(3));
        if (r < 0 || g < 0 || b < 0) {
            return std::nullopt;
        }
        QColor result(r, g, b);
        // The index reaches 4 only when the fourth group, the alpha, took part.
        if (match.lastCapturedIndex() >= 4) {
            const auto alpha = number(match.captured(4));
            if (!alpha) {
                return std::nullopt;
            }
            // Alpha is a fraction clamped to 0 to 1, so 1.5 is fully opaque.
            result.setAlphaF(std::clamp<float>(static_cast<float>(*alpha), 0.0F, 1.0F));
        }
        return result;
    }
    // Only #rgb (4 characters) and #rrggbb (7) pass; any other hex length is refused.
    if (value.startsWith(QLatin1Char('#')) && value.size() != 4 && value.size() != 7) {
        return std::nullopt; // QColor would also read #rrrgggbbb forms that CSS does not have
    }
    const QColor named = QColor::fromString(value);
    if (!named.isValid()) {
        return std::nullopt;
    }
    return named;
}

std::optional<std::array<QString, 4>> CssValues::sides(const QString& text) {
    // Runs of white space collapse first, so "1px   2px" gives two values.
    const QStringList values = text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    switch (values.size()) {
    case 1:
        return std::array<QString, 4>{values[0], values[0], values[0], values[0]};
    case 2:
        return std::array<QString, 4>{values[0], values[1], values[0], values[1]};
    case 3:
        // With three values the middle one is both right and left: "1px 2px 3px" gives 1px, 2px,
        // 3px, 2px.
        return std::array<QString, 4>{values[0], values[1], values[2], values[1]};
    case 4:
        return std::array<QString, 4>{values[0], values[1], values[2], values[3]};
    default:
        return std::nullopt;
    }
}

} // namespace velora
