/*
 * Puts a frameless QLineEdit over the view at the pressed pixel so text can be typed onto the
 * picture. place keeps the box's font, colours and geometry matched to the editor's font, scale
 * and colours as the text changes. apply paints the text onto the canvas in the editor's font and
 * fore colour without antialiasing, then saves one undo step. apply runs on Enter or on the next
 * press; discard, run on Escape, drops the box. box_ is the only handle to the box, and while it
 * is set a box is open.
 */
#include "texttool.h"

#include "timageeditor.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

#include <functional>

namespace lumetra::graphics {

namespace {

// The edit box on the picture: Enter and Escape go to the tool instead of the surface.
class TextBox : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    std::function<void()> accepted;
    std::function<void()> cancelled;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // Enter and Escape are not passed to QLineEdit::keyPressEvent, so the line edit does not
        // handle them itself.
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (accepted)
                accepted();
            return;
        case Qt::Key_Escape:
            if (cancelled)
                cancelled();
            return;
        default:
            QLineEdit::keyPressEvent(event);
        }
    }
};

// The box shows the text as large as the picture will at the current scale.
QFont scaledFont(const QFont& font, int scale)
{
    QFont scaled = font;
    // Scale is a percentage. For example, 12 pixels at 200 gives 24; a result under 1 is raised to
    // 1.
    if (font.pixelSize() > 0)
        scaled.setPixelSize(std::max(1, font.pixelSize() * scale / 100));
    else
        scaled.setPointSizeF(std::max(1.0, font.pointSizeF() * scale / 100.0));
    return scaled;
}

} // namespace

TextTool::~TextTool()
{
    // Removes a box still open when the tool goes; with no box open this deletes a null pointer,
    // which does nothing.
    delete box_.data();
}

bool TextTool::start(TImageEditor& editor, const DrawEvent& event)
{
    // A press first commits any open box, so at most one box exists. A press off the picture only
    // commits.
    apply(editor);
    if (!editor.GetImage().rect().contains(event.point))
        return true;
    auto* box = new TextBox(editor.viewport());
    box->setObjectName(QStringLiteral("TextBox"));
    box->setFrame(false);
    box->setTextMargins(0, 0, 0, 0);
    // The callbacks hold the editor by reference, so the editor must outlive the box.
    box->accepted = [this, &editor] { apply(editor); };
    box->cancelled = [this, &editor] {
        discard();
        editor.setFocus();
    };
    // Using the box as context ends the connection when the box is deleted.
    QObject::connect(box, &QLineEdit::textChanged, box, [this, &editor] { place(editor); });
    box_ = box;
    at_ = event.point;
    // Placed before it is shown, so it first appears at the right spot and size.
    place(editor);
    box->show();
    box->setFocus();
    return true;
}

bool TextTool::apply(TImageEditor& editor)
{
    if (box_ == nullptr)
        return false;
    // The text is read before discard clears box_.
    const QString text = box_->text();
    discard();
    editor.setFocus();
    // Empty text closes the box without changing the picture or saving undo.
    if (text.isEmpty())
        return true;
    {
        QPainter painter(&editor.canvas());
        QFont font = editor.font();
        // Without antialiasing, only fore-colour pixels are written, with no blended edges.
        font.setStyleStrategy(QFont::NoAntialias);
        painter.setFont(font);
        painter.setPen(editor.ForeColor());
        // A huge single-line rectangle anchored at at_ keeps the text from wrapping or being
        // clipped.
        painter.drawText(QRect(at_, QSize(65535, 65535)), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                         text);
    }
    editor.markImageModified();
    editor.SaveUndo(QStringLiteral("Text"));
    return true;
}

bool TextTool::discard()
{
    if (box_ == nullptr)
        return false;
    QLineEdit* box = box_;
    // box_ is cleared first, so any call made while the box is going finds no box.
    box_ = nullptr;
    // The box may be the one calling (Enter, Escape): it goes once its event is done.
    box->hide();
    box->deleteLater();
    return true;
}

void TextTool::place(TImageEditor& editor)
{
    if (box_ == nullptr)
        return;
    // Scale() is passed as the percentage that scaledFont divides by 100.
    const QFont font = scaledFont(editor.font(), editor.Scale());
    QPalette colours = box_->palette();
    colours.setColor(QPalette::Base, editor.BackColor());
    colours.setColor(QPalette::Text, editor.ForeColor());
    box_->setPalette(colours);
    box_->setFont(font);
    const QFontMetrics metrics(font);
    // The line edit keeps a small margin of its own before the text.
    constexpr int margin = 2;
    // The extra "MM" leaves room for the next typed characters before textChanged resizes the box
    // again.
    const int width = metrics.horizontalAdvance(box_->text() + QStringLiteral("MM")) + 2 * margin;
    const QPointF corner = editor.viewPoint(at_);
    // The box is shifted left by the margin so its text starts at the pressed pixel.
    box_->setGeometry(int(corner.x()) - margin, int(corner.y()), width, metrics.height() + 2);
}

} // namespace lumetra::graphics
