#pragma once

#include "app/shell/base/Status.h"

#include <QByteArray>
#include <QString>

// Surveys hold paths from other systems, so "/", "\" and ":" all end the folder part of a path here.

/// The part before the last separator (a colon is kept); "./" when there is none.
QString ExtractFileDir(const QString& path);
QString ExtractFileName(const QString& path);
/// Without the dot; empty when the file name has none.
QString ExtractFileExt(const QString& path);
QString RemoveFileExt(const QString& path);
bool FileExists(const QString& path);

/// Replaces the characters that have a meaning in a path or a shell by underscores.
QString SafeFileName(const QString& name);

/// "folder/base<n>extension", n being one more than the highest that the folder holds. The extension includes its
/// dot. Empty when the folder does not exist.
QString MakeUniqueFileName(const QString& folder, const QString& baseName, const QString& extension);

/// Creates an empty file in a temporary folder that only this user can enter, and returns its path; empty on failure.
/// The caller deletes it.
QString MakeTempFileName(const QString& baseName, const QString& extension);

/// For a temporary file that another program may still have open when we end.
void DeleteAtNextStart(const QString& path);
void DeleteLeftoverTempFiles();

/// The folder for the user's own lists, created on demand.
QString AppDataFolder();

/// Where a file dialog opens when nothing nearer is known: the user's documents folder, or the home folder on a system
/// that has none. Given a folder that does not exist, the dialog would open elsewhere with that folder's name already
/// typed in as the file's.
QString DocumentsFolder();
/// The folder, where it still exists; else DocumentsFolder().
QString FolderOrDocuments(const QString& folder);

/// The path of a data file that ships beside the program, in the build folder or an installation.
QString InstalledFile(const QString& name);

/// Replaces the file in one step or leaves it as it was.
Status WriteFileAtomically(const QString& path, const QByteArray& bytes);
