// The plain text work of the test-file readers: file names, title lines, keywords and the sample
// mass line. No interpreter here.
#pragma once

#include <fstream>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "numerics/row_origin.hpp"

namespace kinvera::data {

// The last component of a path (after the last "/" or "\").
std::string_view file_name_of(std::string_view path);

// The extension of a path's last component as os.path.splitext gives it: from its last "." to
// its end, the dot included; empty when the component has no dot past its leading dots.
std::string_view extension_of(std::string_view path);

std::string lower_ascii(std::string_view text);

// The first `count` lines of a file's bytes as a text reader sees them with UTF-8 decoding and
// errors ignored: undecodable bytes are dropped, and a line ends at "\n", "\r\n" or "\r" (the
// ending is not kept). A UTF-8 byte-order mark before the first line is dropped too. Lines past
// the end of the file are empty.
std::vector<std::string> first_lines(std::string_view bytes, size_t count);

// The title line of a file's bytes and the first data line below it (the text before any "#" of
// the first line that holds more than blanks and tabs there, empty when there is none), as the
// file holds them: UTF-8, or latin-1 where a line is not UTF-8. A UTF-8 byte-order mark before the
// title line is dropped.
struct TitledRows {
  std::string titles;
  // The character at which each byte of `titles` stands, as an aligned table counts its places;
  // the line's length in characters last.
  std::vector<size_t> title_places;
  std::string first_row;
};
TitledRows title_and_first_row(std::string_view bytes);

// The whole file, byte for byte. Throws std::invalid_argument when it cannot be opened.
std::string file_bytes(const std::string& path);

// A file opened to be read whole, and its size in bytes then; none for a pipe. Throws as
// file_bytes does.
struct OpenFile {
  std::ifstream stream;
  std::optional<size_t> size;
};
OpenFile open_file(const std::string& path);

// Throws std::invalid_argument, in the words of the readers above, when the file cannot be opened:
// it is gone, or a folder stands in its place.
void require_opens(const std::string& path);

// The quantities of the standard format, by the keywords that title them.
enum class Quantity { Time, Temp, Loss };

struct KeywordMatch {
  Quantity quantity;
  size_t position;  // in the searched text
};

// Every non-overlapping match of Time, Temp or loss in any letter case, left to right.
std::vector<KeywordMatch> find_keywords(std::string_view text);

// The keywords of a text file's title line, read as UTF-8 with undecodable bytes passed over, so
// that a stray byte inside a keyword hides none; each at the byte of the line where it begins.
std::vector<KeywordMatch> title_keywords(std::string_view line);

// The fields of a line split at `delimiter`, or at runs of blanks and tabs when there is none, as
// [begin, end) offsets.
struct Field {
  size_t begin;
  size_t end;
};
std::vector<Field> split_fields(std::string_view line, std::optional<char> delimiter);

// Where the time, temperature and mass columns of a standard text file are.
struct ColumnPlan {
  size_t time;
  size_t temp;
  size_t loss;
  std::string loss_title;  // quoted as the file holds it: 'Mass loss (%)'; empty when none
};

// The columns that the standard format titles.
constexpr size_t kTitledColumns = 3;

// A title line that cannot be lined up with the fields of rows that hold more than the three
// titled columns.
class UnalignedTitles : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// Where each column of an aligned table stands, by character (aligned_columns).
struct AlignedColumns {
  std::vector<Field> columns;            // none when the rows are not so aligned
  bool leading_tab = false;              // every row begins with a tab, which counts no place
  bool blanks_turned_into_tabs = false;  // a row's tab parts do not each hold one field
};

// The columns named by a file's title line, by one rule. Blanks and tabs after the last title
// part nothing. Double quotes that pair up hold what stands between them together. Then, with
// no `delimiter`:
// - Tabs: a line whose tabs stand between two titles or more is parted at its tabs alone, so that
//   each title keeps its blanks. Where the first row, parted at its tabs, has as many parts, each
//   holding one field (or none under an empty title), each title stands over its part: an empty
//   title over a field is an untitled column (pandas' index), over an empty part no column.
// - Places: else, over more than three columns that aligned_columns places in `bytes` (the whole
//   file, its first line the titles), the titles are read by where they stand when a column has
//   only blanks above its place, or their count does not line them up; titles that stand between
//   the columns, over none of their own, by their count. Titles that leave the last columns bare,
//   and rows whose blanks were turned into tabs, are refused (UnalignedTitles).
// - Count: else the titles are split as the rows are, and each quantity comes from the field of
//   its first keyword when they are as many as the fields; over more than three, a unit alone in
//   brackets ("(min)") is no title, and a count that needs it is refused.
// Failing all three, over three fields, from the rank of the keyword among all keywords of the
// line. Over more, the titles are taken as written: a separator inside double quotes parts none, a
// lone "#" before the first title is none; when they still do not line up, UnalignedTitles.
// Throws std::invalid_argument for a missing keyword or two quantities titled in one field. A
// `data_columns` of 0 checks the keywords alone.
ColumnPlan plan_columns(const TitledRows& text, std::optional<char> delimiter, size_t data_columns,
                        std::string_view bytes = {});

// The number as Python's float() reads a text: blanks around it, an optional sign, digits with
// single underscores between them, a decimal point and an exponent, or inf, infinity and nan in
// any case. Nothing for anything else. The text is latin-1. A number beyond the range of a double
// gives the infinity of its sign.
std::optional<double> python_float(std::string_view text);

// The data lines of a text file's latin-1 bytes, each as loadtxt is given it: lines end at "\n",
// "\r\n" or "\r"; the first `skipped` lines are passed over, and so is every later line that holds
// nothing but blanks and tabs before a "#" (nothing but blanks of any kind when the fields are
// split at blanks, with no `delimiter`); of the others, the text before any "#".
std::vector<std::string_view> data_lines(std::string_view bytes, size_t skipped,
                                         std::optional<char> delimiter);

// Whether loadtxt, given a file's lines below its first `skipped` as they stand, reads the rows
// that data_lines gives: there is one, and with a `delimiter` no line among them holds blanks and
// tabs alone before a "#", which loadtxt would take for a row of one empty field.
bool loadtxt_reads_lines_as_they_stand(std::string_view bytes, size_t skipped,
                                       std::optional<char> delimiter);

// Where each column of the data lines stands, by character, when the fields are split at blanks
// and the lines are written as an aligned table: every field of a column begins where that field
// of every other line begins, or every one ends where the others end, and no column reaches
// another. Blanks and tabs after a row's last field count no place, nor does a tab that begins
// every row. No columns when the rows are not so, or a row holds another tab.
AlignedColumns aligned_columns(std::string_view bytes, size_t skipped);

// Where the data rows of a text file stand, as data_lines gives them.
numerics::RowOrigin data_line_origin(std::string_view bytes, size_t skipped,
                                     std::optional<char> delimiter);

// Why loadtxt cannot read those data rows, in the words of the file: the first line that holds
// another number of fields than the first data line, or a field that is not a number ("line 4
// holds 'forty', which is not a number"). Nothing when every line reads.
std::optional<std::string> unreadable_line(std::string_view bytes, size_t skipped,
                                           std::optional<char> delimiter);

// The sample mass in a file's latin-1 text: the number between the first and the second comma
// after the first "SAMPLE MASS", on that line. Throws std::invalid_argument when there is none,
// naming the `mass_column` that starts near 0 ("column 3 ('Mass loss (%)')").
double sample_mass_in(std::string_view text, const std::string& mass_column);

}  // namespace kinvera::data
