#pragma once

#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>

namespace lumetra::widgets {

// Edits a grid's cells in a centred line that takes only what `pattern` allows (digits, say).
class PatternDelegate : public QStyledItemDelegate {
public:
    PatternDelegate(const QString& pattern, QObject* parent) : QStyledItemDelegate(parent), pattern_(pattern)
    {
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        auto* editor = qobject_cast<QLineEdit*>(QStyledItemDelegate::createEditor(parent, option, index));
        if (editor != nullptr) {
            editor->setValidator(new QRegularExpressionValidator(pattern_, editor));
            editor->setAlignment(Qt::AlignCenter);
        }
        return editor;
    }

private:
    QRegularExpression pattern_;
};

} // namespace lumetra::widgets
