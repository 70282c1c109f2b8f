// The Summary page of a log window: its grids and the three free texts of the log.
#include "logwindow/LogWindowHost.h"
#include "logwindow/SummarySheet.h"
#include "logwindow/TVen.h"
#include "model/Records.h"
#include "model/TimeWindow.h"
#include "platform/SystemRegionalFormats.h"
#include "platform/core/PrintedDates.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>

void TVen::connectSummaryEdits()
{
    // Both follow every keystroke, so the configuration always holds what the user sees.
    connect(EditRecLoc, &QLineEdit::textChanged, this, [this] { EditRecLocExit(); });
    // Usually finds the text already stored by textChanged, and StoreEdited then does nothing.
    connect(EditRecLoc, &QLineEdit::editingFinished, this, [this] { EditRecLocExit(); });
    connect(EditClient, &QLineEdit::textChanged, this, [this] { EditClientExit(); });
    connect(EditClient, &QLineEdit::editingFinished, this, [this] { EditClientExit(); });
    // The notes are stored when the memo reports being left, not at each keystroke, since storing
    // them rebuilds the whole list of lines.
    connect(Summary, &SummarySheet::notesLeft, this, [this] { MemoNotesExit(); });
    // Field numbers are 1 for EditRecLoc and 2 for EditClient; any other value means the notes.
    // The handlers pass the same numbers, with 3 for the notes, on to the host.
    connect(Summary, &SummarySheet::textPressed, this, [this](int field) {
        field == 1       ? EditRecLocMouseDown()
            : field == 2 ? EditClientMouseDown()
                         : MemoNotesMouseDown();
    });
    connect(Summary, &SummarySheet::textDoubleClicked, this, [this](int field) {
        field == 1 ? EditRecLocDblClick() : field == 2 ? EditClientDblClick() : MemoNotesDblClick();
    });
    for (QWidget* field : std::initializer_list<QWidget*> { EditRecLoc, EditClient, MemoNotes })
        offerPagePopup(field, LogPage::Summary);
}

void TVen::EditRecLocMouseDown()
{
    host_.summaryEditPressed(1);
}

void TVen::EditClientMouseDown()
{
    host_.summaryEditPressed(2);
}

void TVen::MemoNotesMouseDown()
{
    host_.summaryEditPressed(3);
}

void TVen::EditRecLocDblClick()
{
    host_.setSummaryEditFocus(1);
    EditRecLoc->selectAll();
}

void TVen::EditClientDblClick()
{
    host_.setSummaryEditFocus(2);
    EditClient->selectAll();
}

void TVen::MemoNotesDblClick()
{
    host_.setSummaryEditFocus(3);
    MemoNotes->selectAll();
}

namespace {

// Marks the log modified only when the text differs, so merely leaving a field doesn't make the
// log count as unsaved.
void StoreEdited(const QLineEdit& edit, std::string& target, std::uint8_t& modified)
{
    const std::string text = edit.text().toStdString();
    if (text == target)
        return;
    modified = 1;
    target = text;
}

} // namespace

// Ignored until ViewsReady is set, so that text put into the field before then neither overwrites
// the configuration nor marks the log modified.
void TVen::EditRecLocExit()
{
    if (ViewsReady)
        StoreEdited(*EditRecLoc, Config.location, Modified);
}

void TVen::EditClientExit()
{
    if (ViewsReady)
        StoreEdited(*EditClient, Config.client, Modified);
}

// Splits the memo into one string per text block and compares it with the stored notes. A
// different number of lines replaces the whole list; with equal numbers only the lines that differ
// are written. Going from two lines to three replaces all, while correcting one of two touches
// just that one. Modified is set only on a difference.
void TVen::MemoNotesExit()
{
    std::vector<std::string> lines;
    for (QTextBlock b = MemoNotes->document()->begin(); b.isValid(); b = b.next())
        lines.push_back(b.text().toStdString());
    // An empty memo still holds one empty block; it stands for no notes.
    if (lines.size() == 1 && lines.front().empty())
        lines.clear();
    if (lines.size() != Config.notes.size()) {
        Modified = 1;
        Config.notes = std::move(lines);
        return;
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] != Config.notes[i]) {
            Config.notes[i] = lines[i];
            Modified = 1;
        }
    }
}

// Gathers the inputs, builds the tables and fills the sheet, then builds them a second time for
// the printed texts. The tab flags are read from the tab widget, so the visibility of the tabs
// must be settled before this runs.
void TVen::RellenarResumen()
{
    summary::SummaryInputs in;
    in.config = &Config;
    in.counts = &RecordCounts;
    in.noRecords = Records.IsEmpty();
    // True for a log whose single record is the Info record but which does hold stored screens.
    in.identityWithScreens =
        Records.Count() == 1 && Records.Item(0).kindTag == Info::KindTag && !Screens.empty();
    // First() and Last() are dereferenced, so an empty log skips them and leaves the times at
    // their defaults.
    if (!Records.IsEmpty()) {
        in.firstTime = Records.First()->time;
        in.lastTime = Records.Last()->time;
    }
    in.profiles = int(Profiles.size());
    in.screens = int(Screens.size());
    in.waveformRecords = Records.CountOfKind(Waveform::KindTag);
    in.inrushRecords = View.InrushCount;
    in.powerTab = HojaPestanyas->isTabVisible(LogPage::Power);
    in.harmonicsTab = HojaPestanyas->isTabVisible(LogPage::NuevosArmonicos);
    in.dipsSwellsTab = HojaPestanyas->isTabVisible(LogPage::DipsSwells);
    in.text = [this](std::string_view name) { return host_.text(name).toStdString(); };
    in.line = [this](std::string_view list, int index) {
        return host_.textLine(list, index).toStdString();
    };
    // The returned function keeps its own copy of the formats, so it stays valid after the
    // temporary passed in is gone.
    const auto dateTimeIn = [](const platform::RegionalFormats& formats) {
        return [formats](double t) { return platform::dateTimeText(t, formats); };
    };
    in.dateTime = dateTimeIn(platform::systemRegionalFormats());
    in.decimalSeparator = platform::systemRegionalFormats().decimalSeparator;
    const summary::SummaryTables tables = summary::BuildSummary(in);
    // Stored before the second build: in.config points at Config, so the printed texts are built
    // with the derived mode too.
    if (tables.derivedAppMode)
        Config.appMode = *tables.derivedAppMode;
    Summary->fill(tables);
    // Only the date format changes for the printed texts, which take four-digit years; all other
    // inputs are reused as they are.
    in.dateTime = dateTimeIn(platform::withFourDigitYear(platform::systemRegionalFormats()));
    Summary->setPrintedTexts(summary::BuildSummary(in));
}
