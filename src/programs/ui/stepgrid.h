#pragma once

#include "programstep.h"

#include <QList>
#include <QMenu>
#include <QTableWidget>

namespace lumetra::programs {

// The programs page's step grid: one row a step of the selected program, with the file it shows,
// its time, whether it clears the previous page, its effect and speed, and a cell that shows the
// step on the display. Two hidden columns hold the file's full path and the effect number. The
// grid always keeps one row, empty when the program has no step, so that files can be placed.
//
// Only the time and speed take typing (digits, '.', Backspace, Enter and the arrows); the other
// cells answer clicks: the cancel cell toggles, the effect cell steps through the effects, and its
// pop-up menu chooses one.
class StepGrid : public QTableWidget {
    Q_OBJECT
public:
    enum Column {
        FileColumn,
        TimeColumn,
        CancelColumn,
        EffectColumn,
        SpeedColumn,
        PlayColumn,
        PathColumn,
        EffectNumberColumn
    };
    static constexpr int Columns = 8;
    static constexpr int EffectCount = 5;
    static constexpr int MaxTime = 999;

    explicit StepGrid(QWidget* parent = nullptr);

    // Shows a program's rows, each file looked up in `folder`; a file that is not there (or that
    // names a path instead of a file of the folder) shows in italics. False when any is missing.
    bool setSteps(const QList<StepRow>& rows, const QString& folder);
    // Every row, as the program file's writer takes them.
    QList<StepRow> steps() const;
    // The full path of a row's file; empty for an empty row.
    QString pathAt(int row) const;
    bool hasFile(int row) const;
    static bool isImage(const QString& file);

    // Puts the chosen files into the grid as new steps (3 seconds, clearing the previous page,
    // immediate, speed 3). Inserting puts them above the current step in the order chosen;
    // adding puts them below the last one.
    void insertFiles(const QStringList& paths);
    void addFiles(const QStringList& paths);
    // Swaps the current row with the one above (-1) or below (+1), wrapping around the ends.
    void moveCurrent(int delta);
    // Removes the selected rows; the only row is emptied instead.
    void deleteSelected();
    void toggleCancel(int row);
    // The next effect, 4 wrapping to 0; only an image step shows and keeps it.
    void advanceEffect(int row);
    // The effect menu's choice for a row with a file.
    void setEffect(int row, int effect);
    // A time or speed still being typed becomes the cell's value, as if Enter had been pressed;
    // everything that reads, moves or saves the steps calls it first.
    void commitEdit();
    // The main timer's check: times within 0..999, speeds within 1..9. True when a cell changed.
    bool validateCells();

signals:
    // The operator changed the steps.
    void changed();
    // The operator clicked a step's file: it is previewed.
    void fileClicked(int row);
    // The operator clicked a step's "Play file" cell.
    void playClicked(int row);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void cellClickedAt(int row, int column);
    void showEffectMenu(const QPoint& at);
    void fillRow(int row, const StepRow& step, const QString& path, bool missing);
    void placeFile(int row, const QString& path);
    void showEffect(int row);
    void setCell(int row, int column, const QString& text);
    QString cell(int row, int column) const;
    void swapRows(int a, int b);

    QMenu effectMenu_;
};

} // namespace lumetra::programs
