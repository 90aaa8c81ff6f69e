#pragma once

#include <QObject>
#include <QStringList>

class CZubDoc;
class QWidget;

/// The File menu's work on the open survey: asking, choosing files and reporting. Each operation returns false when
/// it failed or the user thought better of it, and then leaves the survey as it was.
class CDocBasic : public QObject {
    Q_OBJECT
public:
    CDocBasic(CZubDoc& document, QWidget& window) : m_document(document), m_window(window) {}

    bool OnFileNew();
    bool OnFileOpen();
    bool OpenFile(const QString& path);
    bool OnFileClose();
    bool OnFileSave();
    bool OnFileSaveAs();
    /// Asks whether to save changes, if there are any. True when the survey may be dropped.
    bool SaveModified();

    /// The file's name, or "Untitled".
    QString Title() const;
    /// The latest first.
    static QStringList RecentFiles();

private:
    bool SaveTo(const QString& path);

    CZubDoc& m_document;
    QWidget& m_window;
};
