/*
 * Sends the ticked programs under one bank operation. For each ticked row with a name, it builds
 * the image with a single ProgramImage and hands it to the engine with the bank, the module counts
 * and the program's age. fail keeps the first reason met. Each skipped or failed program gets its
 * own message, and one closing message follows when nothing was ticked or nothing existed.
 */
#include "programsender.h"

#include "cp1252.h"
#include "errorsentences.h"
#include "operationguard.h"
#include "operationstart.h"
#include "programfile.h"
#include "programimage.h"
#include "prompter.h"
#include "systemlayout.h"
#include "tglmod.h"

#include <QDir>
#include <QFileInfo>

namespace lumetra::programs {

bool ProgramSender::fitsInBank(const QByteArray& image)
{
    // An image of exactly BankCapacity bytes still fits.
    return image.size() <= ProgramImage::BankCapacity;
}

int ProgramSender::bankOf(const ProgramRow& row, int rowNumber)
{
    // "7" gives 7 and "007" gives 7; an empty cell or "7a" gives the row number, so row 3 gives 3.
    return isBankNumber(row.bank) ? row.bank.toInt() : rowNumber;
}

void ProgramSender::fail(Failure reason)
{
    // A later failure does not replace the first: a skipped program followed by a failed transfer
    // stays Program.
    if (failure_ == Failure::None)
        failure_ = reason;
}

bool ProgramSender::sendPrograms(const QList<ProgramRow>& rows)
{
    // Reset so that nothing from the previous press carries over.
    failure_ = Failure::None;
    sent_.clear();
    device::BankOperation op(guard_, settings_);
    if (!device::operationStarted(op, prompter_, failure_))
        return false;
    device::TGLMOD& glmod = op.engine();
    ProgramImage builder(folder_, layout_);
    // BuildProgramImage resets the buffer to MinimumSize zero bytes on each call, so no bytes of
    // the previous program remain.
    QByteArray image; // one stream for every program of the press
    bool ticked = false;
    bool existed = false;
    for (int r = 1; r <= rows.size(); ++r) {
        const ProgramRow& row = rows[r - 1];
        // A ticked row without a name is passed over as if unticked.
        if (row.name.isEmpty() || !row.ticked)
            continue;
        ticked = true;
        const QString file = ProgramFile::fileNameOf(folder_, row.name);
        if (!QFileInfo(QDir(folder_).filePath(file)).isFile()) {
            fail(Failure::Program);
            prompter_.message(QStringLiteral("File program doesn't exist!"));
            continue;
        }
        // A program that exists but then fails to build or send still makes the press return true.
        existed = true;
        QString error;
        if (!builder.BuildProgramImage(file, image, error)) {
            fail(Failure::Program);
            // The reason names the step and its file, or says that the program holds no step.
            prompter_.message(QStringLiteral("Error creating ") + file +
                              QStringLiteral(". Check files program.\r\n") + error);
            continue;
        }
        if (!fitsInBank(image)) {
            fail(Failure::Program);
            prompter_.message(
                QStringLiteral(
                    "The size of the program is too long.\r\n%1 is %2 bytes; a memory bank holds %3.")
                    .arg(file)
                    .arg(image.size())
                    .arg(ProgramImage::BankCapacity));
            continue;
        }
        // The engine's bank and module counts are set anew for each program, just before its
        // transfer.
        glmod.Bank = bankOf(row, r);
        glmod.ModulesAcross = layout_.ColumnCount;
        glmod.ModulesDown = layout_.RowCount;
        // The callback is optional; an empty function is not called.
        if (sending)
            sending(file);
        // A failed transfer is said with the engine's error code; the other programs are still tried.
        if (glmod.SendFile(image, device::toCp1252(file), builder.programAge())) {
            // Only banks whose transfer succeeded are listed, in row order.
            sent_.append(glmod.Bank);
        } else {
            fail(Failure::Reply);
            prompter_.message(QStringLiteral("%1 was not stored in bank %2 (%3).")
                                  .arg(file)
                                  .arg(glmod.Bank)
                                  .arg(device::errorCodeText(glmod)));
        }
    }
    // "No program has been created" is said only when some row was ticked but no ticked program
    // existed.
    if (!ticked)
        prompter_.message(
            QStringLiteral("No program has been selected.\r\nSelect program to send clicking on check box."));
    else if (!existed)
        prompter_.message(
            QStringLiteral("No program has been created.\r\nCreate a new program in the page Programs"));
    // The result is whether any ticked program existed, not whether any was stored.
    return existed;
}

} // namespace lumetra::programs
