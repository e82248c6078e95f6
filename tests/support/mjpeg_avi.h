/*
 * Builds a small Motion-JPEG AVI file in memory and saves it in one write. write() encodes each
 * colour as a solid JPEG frame, then build() lays out the RIFF structure: a "hdrl" list with the
 * main header, one stream header and its format, a "movi" list of frame chunks, and an "idx1"
 * index pointing back into "movi". All of this is wrapped in a single "RIFF" chunk.
 */
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QList>
#include <QString>
#include <QtEndian>

namespace velora::test {

// Writes a small video file for the player's tests: an AVI of Motion-JPEG frames without
// sound, each frame one solid colour, at `fps` frames a second.
class MjpegAviWriter {
public:
    // Returns false if any frame fails to encode or the file cannot be opened. An empty colour
    // list still produces a file, with zero frames and an empty index.
    static bool write(const QString& path, const QList<QColor>& frameColours, int fps = 10,
                      QSize size = QSize(64, 48)) {
        QList<QByteArray> frames;
        for (const QColor& colour : frameColours) {
            QImage image(size, QImage::Format_RGB32);
            image.fill(colour);
            // Each frame is encoded into its own byte array through a QBuffer, so no temporary
            // files are needed.
            QByteArray jpeg;
            QBuffer buffer(&jpeg);
            buffer.open(QIODevice::WriteOnly);
            if (!image.save(&buffer, "JPG", 90)) {
                return false;
            }
            frames.append(jpeg);
        }
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            return false;
        }
        return file.write(build(frames, fps, size)) > 0;
    }

private:
    // Every number in the file is written little-endian, as RIFF requires, with exactly 4 or 2
    // bytes appended.
    static void u32(QByteArray& out, quint32 value) {
        char bytes[4];
        qToLittleEndian(value, bytes);
        out.append(bytes, 4);
    }
    static void u16(QByteArray& out, quint16 value) {
        char bytes[2];
        qToLittleEndian(value, bytes);
        out.append(bytes, 2);
    }
    // The size field counts only the data; any pad byte added below is not included.
    static QByteArray chunk(const char* fourcc, const QByteArray& data) {
        QByteArray out(fourcc, 4);
        u32(out, static_cast<quint32>(data.size()));
        out.append(data);
        // Chunks must start on even offsets, so odd-sized data gets one zero byte after it. A
        // 1001-byte frame takes 8 + 1001 + 1 = 1010 bytes.
        if (data.size() % 2 != 0) {
            out.append('\0');
        }
        return out;
    }
    // A LIST chunk is an ordinary chunk whose data starts with a four-character type, so its size
    // includes that type.
    static QByteArray list(const char* type, const QByteArray& data) {
        return chunk("LIST", QByteArray(type, 4) + data);
    }

    // The largest frame size is used as the buffer size in both headers and, multiplied by fps, as
    // the data rate.
    static QByteArray build(const QList<QByteArray>& frames, int fps, QSize size) {
        quint32 largest = 0;
        for (const QByteArray& frame : frames) {
            largest = qMax(largest, static_cast<quint32>(frame.size()));
        }
        const auto count = static_cast<quint32>(frames.size());
        const auto width = static_cast<quint32>(size.width());
        const auto height = static_cast<quint32>(size.height());

        QByteArray avih;
        // At 10 fps this gives 1000000 / 10 = 100000 microseconds per frame.
        u32(avih, static_cast<quint32>(1000000 / fps)); // microseconds per frame
        u32(avih, largest * static_cast<quint32>(fps));
        u32(avih, 0);
        u32(avih, 0x10); // has an index
        u32(avih, count);
        u32(avih, 0);
        u32(avih, 1); // streams
        u32(avih, largest);
        u32(avih, width);
        u32(avih, height);
        for (int i = 0; i < 4; ++i) {
            u32(avih, 0);
        }

        QByteArray strh("vidsMJPG", 8);
        u32(strh, 0);
        u16(strh, 0);
        u16(strh, 0);
        u32(strh, 0);
        // The frame rate is rate / scale, so scale 1 and rate fps give fps frames a second.
        u32(strh, 1);                         // scale
        u32(strh, static_cast<quint32>(fps)); // rate
        u32(strh, 0);                         // start
        u32(strh, count);                     // length
        u32(strh, largest);
        u32(strh, 0xFFFFFFFF); // quality
        u32(strh, 0);
        u16(strh, 0);
        u16(strh, 0);
        u16(strh, static_cast<quint16>(width));
        u16(strh, static_cast<quint16>(height));

        QByteArray strf;
        u32(strf, 40);
        u32(strf, width);
        u32(strf, height);
        u16(strf, 1);
        u16(strf, 24);
        strf.append("MJPG", 4);
        u32(strf, width * height * 3);
        for (int i = 0; i < 4; ++i) {
            u32(strf, 0);
        }

        // The stream list sits inside the header list, after the main header.
        const QByteArray header = list(
            "hdrl", chunk("avih", avih) + list("strl", chunk("strh", strh) + chunk("strf", strf)));

        QByteArray movi;
        QByteArray index;
        for (const QByteArray& frame : frames) {
            // Offsets count from the "movi" type in front of the first chunk.
            const auto offset = static_cast<quint32>(4 + movi.size());
            // Each index entry's offset is taken before its chunk is appended. The first frame
            // sits at 4; after a 1001-byte frame, the second sits at 4 + 1010 = 1014.
            movi.append(chunk("00dc", frame));
            index.append("00dc", 4);
            u32(index, 0x10); // key frame
            u32(index, offset);
            u32(index, static_cast<quint32>(frame.size()));
        }
        // Order matters: the "AVI " form type, then the header list, the movi list, and finally
        // the index that refers to the movi list.
        const QByteArray body =
            QByteArray("AVI ", 4) + header + list("movi", movi) + chunk("idx1", index);
        return chunk("RIFF", body);
    }
};

} // namespace velora::test
