// Programs fetched from the web: saved only into a private folder with an exclusive create, checked
// against their detached signature from the bytes read back, and started directly with an argument list.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

class QIODevice;

// Starts a verified program directly (never through a shell or a file-type handler).
class tInstallerLauncher {
public:
    virtual ~tInstallerLauncher() = default;
    // True when the program started.
    virtual bool Start(const QString& path, const QStringList& arguments) = 0;
};
// The launcher in force; the real one unless a test installed another.
tInstallerLauncher& installerLauncher();
void setInstallerLauncher(tInstallerLauncher* launcher);

// A file name taken from downloaded data: letters, digits, "_", "-" and "." only, without "..", not
// starting with "." or "-".
bool IsPlainFileName(const QString& name);

// Makes the folder (mode 0700) when missing; refuses a link, another user's folder, or one that others
// can write to, since a file there could be swapped between the check and the start.
bool PreparePrivateFolder(const QString& folder, QString& why);
// Writes a new file: an old one (or a link of that name) is removed first, and the new one is created
// exclusively without following links, so the bytes land in this file and nowhere else.
bool WriteNewFile(const QString& path, const QByteArray& data, QString& why);
// The file's bytes as they are on disk (it must be a plain file of the expected size).
bool ReadBackFile(const QString& path, qint64 expected, QByteArray& out, QString& why);

struct tSavedProgram {
    enum Step { Verified, FolderRefused, NotWritten, NotVerified, NotDownloaded };
    Step step = NotWritten;
    QString path; // folder + name
    QString why;  // the system's or the check's reason when not verified
    bool ok() const { return step == Verified; }
};
// Saves the body as folder + name and checks the signature over the bytes read back against the public
// key. keyProblem, when given, is why the key cannot be trusted and refuses the file. A file that fails
// the check is deleted again.
tSavedProgram SaveVerifiedProgram(const QString& folder, const QString& name, const QByteArray& body,
                                  const QByteArray& signature, const QString& publicKey,
                                  const QString& keyProblem = {});
// The same for a download streamed straight into the new file (no copy of it in memory): download
// writes the body to the device and answers false, with why, when it did not arrive whole; then nothing
// is kept (NotDownloaded). expected is the announced size.
tSavedProgram SaveVerifiedDownload(const QString& folder, const QString& name, qint64 expected,
                                   const std::function<bool(QIODevice&, QString&)>& download,
                                   const QByteArray& signature, const QString& publicKey,
                                   const QString& keyProblem = {});
