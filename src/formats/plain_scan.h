// The scanning rules of the formatted reads, written the straightforward way:
// one character at a time through getc and ungetc, as scanf reads them. The
// reads of text_scan.h give exactly these results and leave exactly the same
// text unread, faster; they fall back to these where a word or a number
// reaches the end of the bytes read ahead.
#pragma once

#include <cstdint>
#include <string>

namespace pc {
class DosFile;
}

namespace plain {

bool readWord(pc::DosFile& file, std::string& word);
bool findWordStarting(pc::DosFile& file, const char* keyword, std::string& word);
int32_t readInt(pc::DosFile& file);
float readFloat(pc::DosFile& file);
bool skipPast(pc::DosFile& file, int wanted);
bool readUntil(pc::DosFile& file, int terminator, std::string& text);

}  // namespace plain
