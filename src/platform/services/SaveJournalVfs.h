#pragma once

namespace zeplara {

// The name of the file layer every connection to a save file opens through (registered on
// first use). It passes everything to the default layer of the moment, except one thing: before
// SQLite writes a new header into a save's journal (`<file>-wal`), it puts the header's salts into
// the journal's stamp (`<file>-wal-owner`), written whole and synced. So the stamp always knows
// the journal before the journal can hold a commit; when the stamp cannot be written, the header
// write fails and the commit with it, and no journal is ever left that its save would disown.
const char* saveJournalVfsName();

// The system's error number behind the last write, truncation or sync that failed through the
// layer on this thread (0 when none failed): SQLite does not keep it for a failed commit.
int lastSaveWriteErrno();

// The salts of a journal header (bytes 16 to 23) as the stamp holds them: 16 hex digits.
bool journalSaltsOf(const unsigned char* header, int size, char (&hex)[17]);

}  // namespace zeplara
