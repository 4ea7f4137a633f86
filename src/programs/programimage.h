#pragma once

#include "configfwd.h"
#include "programstep.h"

#include <QByteArray>
#include <QImage>
#include <QString>

namespace lumetra::programs {

// A program as the graphic display stores it in a memory bank: one record a step, each an 8-byte
// header and its payload, from offset 0 of a stream that is at least 256 bytes (zero-padded), with
// no header or end marker of its own. Text steps carry the text-line records of their page, image
// steps the whole 1-bit bitmap file of their picture, flipped and inverted.
class ProgramImage {
public:
    // The largest image a bank holds.
    static constexpr qsizetype BankCapacity = 0xFF00;
    static constexpr qsizetype MinimumSize = 256;

    // `folder` holds the program and its pages; `layout` gives the line each text cell shows.
    ProgramImage(const QString& folder, const config::SystemLayout& layout) : folder_(folder), layout_(layout)
    {
    }

    // Builds the image of the program file `programName` (".prg" included). False when a step's
    // page file cannot be found or read, or the step names a path, with `error` giving the step's
    // row (blank lines have none) and file: "Step 2 (sub/a.bmp): ..."; false too when the file
    // holds no step of a page, so that no empty program is stored.
    bool BuildProgramImage(const QString& programName, QByteArray& image, QString& error);
    // Appends the record of one step; false when its page file cannot be found or read, or when the
    // step names a path instead of a file of the folder.
    bool AppendStep(QByteArray& image, qsizetype& position, ProgramStep& step, QString& error) const;
    // The newest modification time of the program file and its steps' pages, packed as the bank
    // header holds it; set by the last build.
    quint32 programAge() const { return age_; }

    // The text-line records of a text page: every field line to its cell's line, then every
    // scroll line, each followed by 0x0D, the whole ended by 0x00.
    QByteArray BuildTextPayload(const QByteArray& page) const;
    // The bitmap file an image step carries.
    static QByteArray buildImagePayload(const QImage& picture);

private:
    QString folder_;
    const config::SystemLayout& layout_;
    quint32 age_ = 0;
};

} // namespace lumetra::programs
