#pragma once

#include "configfwd.h"
#include "devicefwd.h"
#include "programstep.h"
#include "textsender.h"

#include <QByteArray>
#include <QImage>
#include <QString>

namespace lumetra::programs {

// "Send file": shows one program step on the display at once. A text page goes out cell by cell
// as the text sender sends a whole page; an image page goes, as the step's record of a program
// holds it, to the program-step memory of every unit.
class StepShow {
public:
    static constexpr int StepArea = 2;
    static constexpr int ImageAddress = -1;
    static constexpr int TimeOut = 2000; // ms, 2000 more over the LAN
    static constexpr int Tries = 2;

    StepShow(device::OperationGuard& guard, device::Clock& clock, const config::SystemLayout& layout,
             device::Prompter& prompter)
        : guard_(guard), clock_(clock), layout_(layout), prompter_(prompter)
    {
    }

    // The brightness a text page is sent with.
    text::SendSettings textSettings;

    // Sends the page file at `path` with the step's time, effect, speed and cancel flag (the time
    // and the rest matter to image pages only). False, with nothing sent, when the file is missing,
    // is neither a ".txt" nor a ".bmp" page, or holds no text page.
    bool Show(const QString& path, const ProgramStep& step);

    // What an image step sends: an 8-byte header ('B', the time, '0' + effect, '0' + speed, '1' or
    // 0xFF for cancel previous, the rows' byte count + 8) and the rows of the picture made 1-bit,
    // flipped and inverted, as its bitmap file holds them after the 62 bytes of headers.
    static QByteArray imageStepStream(const QImage& picture, const ProgramStep& step);

    // Why the last step did not go: another operation ran, the file is missing or no page, the
    // picture could not be read, the link could not be opened, or the sign did not take it.
    enum class Failure { None, Busy, File, Picture, Link, Reply };
    Failure failure() const { return failure_; }

private:
    bool showText(const QString& path);
    bool showImage(const QString& path, const ProgramStep& step);

    device::OperationGuard& guard_;
    device::Clock& clock_;
    const config::SystemLayout& layout_;
    device::Prompter& prompter_;
    Failure failure_ = Failure::None;
};

} // namespace lumetra::programs
