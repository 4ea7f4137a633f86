#include "guiprompter.h"

#include <QFileDialog>
#include <QMessageBox>

namespace lumetra::app {

namespace {

const QString Caption = QStringLiteral("Lumetra");

} // namespace

void GuiPrompter::message(const QString& text)
{
    QMessageBox::information(parent_, Caption, text);
}

config::Prompter::Answer GuiPrompter::question(const QString& text, bool withCancel)
{
    const auto buttons = withCancel ? QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel : QMessageBox::Yes | QMessageBox::No;
    switch (QMessageBox::question(parent_, Caption, text, buttons)) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    default: return Answer::Cancel;
    }
}

QString GuiPrompter::saveFileName(const QString& folder, const QString& filter)
{
    return QFileDialog::getSaveFileName(parent_, Caption, folder, filter);
}

QString GuiPrompter::openFileName(const QString& folder, const QString& filter)
{
    return QFileDialog::getOpenFileName(parent_, Caption, folder, filter);
}

} // namespace lumetra::app
