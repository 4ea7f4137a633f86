// image: pictures for the graphic display's image pages.

#include "bitmapfile.h"
#include "cliarguments.h"
#include "clicommands.h"
#include "clisession.h"
#include "imagefile.h"
#include "pictureimport.h"
#include "systemlayout.h"
#include "userfile.h"
#include "visfile.h"

#include <QDir>
#include <QFileInfo>

namespace lumetra::cli {

namespace {

// import: a picture file made into an image page, as the import dialog makes it when opened:
// fitted to the display, centred, black and white at the threshold.
int importPicture(CliSession& session, CliArguments& args)
{
    const QString configPath = args.takeRequired(QStringLiteral("--config"));
    const QString outPath = args.takeRequired(QStringLiteral("--out"));
    const int threshold =
        args.takeInt(QStringLiteral("--threshold"), graphics::PictureImport::DefaultThreshold, 0, 255);
    const bool reverse = args.takeFlag(QStringLiteral("--reverse"));
    const QString picturePath = args.takePositional(QStringLiteral("PICTURE"));
    if (!args.finish())
        return session.usageFailed(args.error());
    // The page is written in the kind of picture the name's extension names: a 1-bit bitmap for
    // ".bmp", else what Qt writes for it. Refused before any work: a kind Qt does not write, or a
    // target that may not be replaced (a folder, a device, a FIFO).
    const bool bitmap = QFileInfo(outPath).suffix().compare(QLatin1String("bmp"), Qt::CaseInsensitive) == 0;
    QString error;
    if (!(bitmap ? files::checkWritableTarget(outPath, error)
                 : graphics::checkPictureTarget(outPath, error)) ||
        !files::checkNotAnInput(outPath, {picturePath, configPath}, error))
        return session.usageFailed(error);

    config::SystemLayout layout;
    QStringList problems;
    if (!config::VisFile::load(configPath, layout, &error, &problems))
        return session.usageFailed(error);
    if (!problems.isEmpty())
        session.err() << "note: " << config::incompleteFileMessage(configPath, problems) << Qt::endl;

    graphics::PictureImport import;
    import.setDisplay({layout.pixelWidth(), layout.pixelHeight()});
    import.setColourMode(graphics::PictureImport::Monochrome);
    import.setRedThreshold(threshold);
    import.setReverse(reverse);
    if (!import.Open(picturePath, error))
        return session.usageFailed(error);
    // An image page file: 1-bit, lit black, unlit white, as the composed picture already is.
    const QImage page = import.Redraw();
    const bool written = bitmap ? graphics::saveBitmapFile(page, outPath, error)
                                : graphics::writePictureFile(page, outPath, error);
    if (!written)
        return session.usageFailed(error);
    const QSize placed = import.pictureSize();
    session.out() << QDir::toNativeSeparators(outPath) << ": " << page.width() << " x " << page.height()
                  << ", the picture " << placed.width() << " x " << placed.height() << " at "
                  << import.offset().x() << ", " << import.offset().y() << Qt::endl;
    return Success;
}

} // namespace

int runImage(CliSession& session, CliArguments& args)
{
    const QString action = args.takePositional(QStringLiteral("import or send"));
    if (action == QLatin1String("import"))
        return importPicture(session, args);
    if (action == QLatin1String("send")) {
        // Only sending talks to the sign: the connection is settled here, not for every action.
        if (QString error; !session.configure(error))
            return session.usageFailed(error);
        return runImageSend(session, args);
    }
    return session.usageFailed(QStringLiteral("image takes import or send"));
}

} // namespace lumetra::cli
