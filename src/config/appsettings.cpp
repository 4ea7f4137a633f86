/*
 * Reads the program's settings file, rejecting bytes that are not INI-shaped text, and maps its
 * keys to and from AppSettings. readSettingsFile checks the raw bytes with notSettingsText before
 * handing them to the IniFile, so a rejected file leaves the IniFile empty. load then fills every
 * field from that IniFile, taking each key's default when the key is missing, and save writes the
 * fields back key by key. The connection keys go through readCommunicationSettings and
 * writeCommunicationSettings rather than being handled here.
 */
#include "appsettings.h"

#include "communicationsettings.h"

#include "inifile.h"
#include "tglobal.h"
#include "userfile.h"

#include <QFileInfo>

namespace lumetra::config {

namespace {

// save accepts MinTestInterval up to but not including MaxTestInterval: 100 and 2999 are written
// as they are, while 99 and 3000 are both written as 500.
constexpr int MinTestInterval = 100;
constexpr int MaxTestInterval = 3000;       // excluded
constexpr int DefaultTestInterval = 1000;   // a file without the key: the stepped test's start
constexpr int OutOfRangeTestInterval = 500; // what an interval the file cannot hold is written as

// Why the bytes are no settings file, or nothing when they are one: text in lines, each blank, a
// comment, a [section], or a key=value within a section.
QString notSettingsText(QByteArray bytes)
{
    // The byte order mark is dropped so that a first line such as [File] still starts with '['.
    // CRLF is turned into LF before lone CRs are, so a Windows line end counts as one line, not
    // two.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    bytes.replace("\r\n", "\n").replace('\r', '\n');
    bool inSection = false;
    int number = 0;
    for (const QByteArray& line : bytes.split('\n')) {
        ++number;
        for (const char c : line) {
            const auto byte = static_cast<quint8>(c);
            if ((byte < 0x20 && c != '\t') || byte == 0x7F)
                return QStringLiteral("line %1 holds the control byte 0x%2")
                    .arg(number)
                    .arg(QString::number(byte, 16).toUpper().rightJustified(2, QLatin1Char('0')));
        }
        const QByteArray text = line.trimmed();
        if (text.isEmpty() || text.startsWith(';') || text.startsWith('#'))
            continue;
        if (text.startsWith('[') && text.endsWith(']')) {
            inSection = true;
            continue;
        }
        // A key=value line must follow some [section] header and have text before its '=': "a="
        // passes, while "=b" and a key before any header fail. Any text between '[' and ']' counts
        // as a header, even "[]".
        if (!inSection || !text.contains('=') || text.startsWith('='))
            return QStringLiteral("line %1 is neither a [section] nor a key=value within one").arg(number);
    }
    return {};
}

} // namespace

bool readSettingsFile(const QString& path, IniFile& ini, QString& error)
{
    // Emptied first so that every false return, and the missing-file case, leaves ini without its
    // previous contents.
    ini.loadData({});
    // A missing file is a first start; a link to nothing is not.
    const QFileInfo info(path);
    // A dangling symbolic link does not exist for QFileInfo but is still a link, so it goes on to
    // readUserFile rather than reading as a first start.
    if (!info.exists() && !info.isSymLink())
        return true;
    QByteArray bytes;
    if (!files::readUserFile(path, bytes, error))
        return false;
    if (const QString why = notSettingsText(bytes); !why.isEmpty()) {
        error = QStringLiteral("%1 is not a settings file: %2").arg(path, why);
        return false;
    }
    ini.loadData(bytes);
    return true;
}

QString unreadableSettingsMessage(const QString& error)
{
    return QStringLiteral(
               "The settings cannot be read: %1.\nLumetra starts with the default settings and leaves the "
               "file as it is when it closes.")
        .arg(error);
}

void AppSettings::load(const IniFile& ini, const TGlobal& global, QList<ReplacedSetting>* replaced)
{
    StartupConfigFile = ini.value("File", "File");
    PowerLastPath = ini.value("File", "Power", global.Percorsi.Power.Path);
    CpuLastPath = ini.value("File", "Cpu", global.Percorsi.Cpu.Path);
    GmxLastPath = ini.value("File", "Gmx", global.Percorsi.Gmx.Path);
    CurrentTextFile = ini.value("File", "Txt");
    LastImportedPicture = ini.value("File", "Immagine");
    LastSentFile = ini.value("File", "SendFile");

    Connection = readCommunicationSettings(ini, replaced);
    Brightness = ini.intValue("Communication", "Brightness", 3);
    ScrollingSpeed = ini.intValue("Communication", "ScrollingSpeed", 1);

    SendOnChange = ini.boolValue("Form", "Auto", false);

    NamesFile = ini.value("Xls", "File");
    NamesSaveFile = ini.value("Xls", "FileSave");
    ColNumber = ini.intValue("Xls", "ColNumber", 1);
    ColName = ini.intValue("Xls", "ColName", 1);
    ColLastName = ini.intValue("Xls", "ColLastName", 2);
    NumberBefore = ini.boolValue("Xls", "Before", true);
    Alignment = ini.intValue("Xls", "Alignment", 1);
    FromLine = ini.intValue("Xls", "FromLine", 1);
    ToLine = ini.intValue("Xls", "ToLine", 99);

    // The interval is kept as the file holds it; only save limits it to the accepted range.
    TestInterval = ini.intValue("Test", "Interval", DefaultTestInterval);

    ShowRepetition = ini.boolValue("Options", "ShowRepetition", false);
    ShowDO540 = ini.boolValue("Options", "ShowDO540", false);
    ResizeAll = ini.boolValue("Options", "ResizeAll", false);
    ShowOpenDialog = ini.boolValue("Options", "ShowOpenDialog", false);
    ImpPosition = ini.intValue("Options", "ImpPosition", 1);
    ImpReverse = ini.boolValue("Options", "ImpReverse", false);
    ImpOnlyTurnedOn = ini.boolValue("Options", "ImpOnlyTurnedOn", false);

    LoadReverse = ini.boolValue("LoadFile", "Reverse", true);

    // OnLine counts only together with Test/Test: Test=0 with OnLine=1 leaves ForceOnline false.
    ForceOnline = ini.boolValue("Test", "Test", false) && ini.boolValue("Test", "OnLine", false);

    // Only a present key replaces the member's default words; a present but empty key leaves the
    // list empty, and "kvrn, ploq" gives KVRN and PLOQ.
    if (ini.hasKey("Factory", "Words")) {
        FactoryWords.clear();
        for (const QString& word : ini.value("Factory", "Words").split(QLatin1Char(','), Qt::SkipEmptyParts))
            FactoryWords.append(word.trimmed().toUpper());
    }
}

void AppSettings::save(IniFile& ini) const
{
    // File/File, Txt and SendFile keep what the file holds when their field is empty, while the
    // other path keys are written even when empty. File/File comes from CurrentConfigFile, not
    // from the StartupConfigFile that load filled.
    if (!CurrentConfigFile.isEmpty())
        ini.setValue("File", "File", CurrentConfigFile);
    ini.setValue("File", "Power", PowerLastPath);
    ini.setValue("File", "Cpu", CpuLastPath);
    ini.setValue("File", "Gmx", GmxLastPath);
    if (!CurrentTextFile.isEmpty())
        ini.setValue("File", "Txt", CurrentTextFile);
    ini.setValue("File", "Immagine", LastImportedPicture);
    if (!LastSentFile.isEmpty())
        ini.setValue("File", "SendFile", LastSentFile);

    writeCommunicationSettings(ini, Connection);
    ini.setInt("Communication", "Brightness", Brightness);
    ini.setInt("Communication", "ScrollingSpeed", ScrollingSpeed);

    ini.setBool("Form", "Auto", SendOnChange);

    ini.setValue("Xls", "File", NamesFile);
    ini.setValue("Xls", "FileSave", NamesSaveFile);
    ini.setInt("Xls", "ColNumber", ColNumber);
    ini.setInt("Xls", "ColName", ColName);
    ini.setInt("Xls", "ColLastName", ColLastName);
    ini.setBool("Xls", "Before", NumberBefore);
    ini.setInt("Xls", "Alignment", Alignment);
    ini.setInt("Xls", "FromLine", FromLine);
    ini.setInt("Xls", "ToLine", ToLine);

    // An interval outside the range is saved as OutOfRangeTestInterval; the field itself keeps its
    // value.
    const bool intervalOk = TestInterval >= MinTestInterval && TestInterval < MaxTestInterval;
    ini.setInt("Test", "Interval", intervalOk ? TestInterval : OutOfRangeTestInterval);

    ini.setBool("Options", "ShowRepetition", ShowRepetition);
    ini.setBool("Options", "ShowDO540", ShowDO540);
    ini.setBool("Options", "ResizeAll", ResizeAll);
    ini.setBool("Options", "ShowOpenDialog", ShowOpenDialog);
    ini.setInt("Options", "ImpPosition", ImpPosition);
    ini.setBool("Options", "ImpReverse", ImpReverse);
    ini.setBool("Options", "ImpOnlyTurnedOn", ImpOnlyTurnedOn);

    ini.setBool("LoadFile", "Reverse", LoadReverse);
}

} // namespace lumetra::config
