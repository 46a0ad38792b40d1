#include "data/readers_text.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <sstream>
#include <stdexcept>

namespace kinvera::data {
namespace {

std::ifstream open_binary(const std::string& path) {
  const std::filesystem::path name(std::u8string(path.begin(), path.end()));
  std::error_code not_there;
  // A folder opens as a stream with nothing in it; it is no file either.
  if (std::filesystem::is_directory(name, not_there)) {
    throw std::invalid_argument("it cannot be opened");
  }
  std::ifstream file(name, std::ios::binary);
  if (!file) throw std::invalid_argument("it cannot be opened");
  return file;
}

// Takes the next line off `rest` into `line` as a text reader with universal newlines ends it, at
// "\n", "\r\n" or "\r" (the ending is not kept); false at the end of the text.
bool next_line(std::string_view& rest, std::string_view& line) {
  if (rest.empty()) return false;
  const size_t end = std::min(rest.find_first_of("\r\n"), rest.size());
  line = rest.substr(0, end);
  rest.remove_prefix(end);
  if (rest.substr(0, 2) == "\r\n") {
    rest.remove_prefix(2);
  } else if (!rest.empty()) {
    rest.remove_prefix(1);
  }
  return true;
}

bool blank_line(std::string_view line) {
  return line.find_first_not_of(" \t") == std::string_view::npos;
}

std::string_view text_of(std::string_view line, const Field& field) {
  return line.substr(field.begin, field.end - field.begin);
}

// A line without the UTF-8 byte-order mark that an editor may put before the first line.
std::string_view without_bom(std::string_view line) {
  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  return line.substr(0, kBom.size()) == kBom ? line.substr(kBom.size()) : line;
}

// Length of the valid UTF-8 sequence at `s`, or 0 when the bytes there do not decode.
size_t utf8_sequence(std::string_view s) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (s.size() < length || byte(1) < low || byte(1) > high) return 0;
  for (size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  }
  return length;
}

bool valid_utf8(std::string_view bytes) {
  for (size_t n; !bytes.empty(); bytes.remove_prefix(n)) {
    if ((n = utf8_sequence(bytes)) == 0) return false;
  }
  return true;
}

// The character at which each byte of a line stands as the file holds it, and the line's length in
// characters last: the line's UTF-8 characters where it is UTF-8, else one character a byte, as
// latin-1 reads it.
std::vector<size_t> character_places(std::string_view line) {
  const bool utf8 = valid_utf8(line);
  std::vector<size_t> places;
  places.reserve(line.size() + 1);
  size_t characters = 0;
  for (size_t at = 0; at < line.size(); ++characters) {
    const size_t n = utf8 ? utf8_sequence(line.substr(at)) : 1;
    places.insert(places.end(), n, characters);
    at += n;
  }
  places.push_back(characters);
  return places;
}

// The bytes without those that do not decode as UTF-8, as a text reader with errors ignored
// drops them; `byte_of`, where given, receives the place in `bytes` of each byte kept.
std::string drop_undecodable(std::string_view bytes, std::vector<size_t>* byte_of = nullptr) {
  std::string text;
  text.reserve(bytes.size());
  for (size_t at = 0; at < bytes.size();) {
    const size_t n = utf8_sequence(bytes.substr(at));
    text.append(bytes.substr(at, n));
    for (size_t k = 0; byte_of && k < n; ++k) byte_of->push_back(at + k);
    at += std::max<size_t>(n, 1);
  }
  return text;
}

char lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool matches_at(std::string_view text, size_t at, std::string_view keyword) {
  if (text.size() - at < keyword.size()) return false;
  for (size_t i = 0; i < keyword.size(); ++i) {
    if (lower(text[at + i]) != keyword[i]) return false;
  }
  return true;
}

bool is_python_space(char c) {
  switch (static_cast<unsigned char>(c)) {
    case ' ':
    case '\t':
    case '\n':
    case '\v':
    case '\f':
    case '\r':
    case 0x1C:
    case 0x1D:
    case 0x1E:
    case 0x1F:
    case 0x85:
    case 0xA0:
      return true;
    default:
      return false;
  }
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// Digits with single underscores between them, from `at`; the end of the run, and the digits
// appended to `out`.
size_t digit_run(std::string_view s, size_t at, std::string& out) {
  size_t i = at;
  while (i < s.size() && is_digit(s[i])) {
    out.push_back(s[i++]);
    if (i + 1 < s.size() && s[i] == '_' && is_digit(s[i + 1])) ++i;
  }
  return i;
}

const char* quantity_name(Quantity q) {
  switch (q) {
    case Quantity::Time:
      return "time (Time)";
    case Quantity::Temp:
      return "temperature (Temp)";
    case Quantity::Loss:
      return "mass (loss)";
  }
  return "";
}

// Each line of a text file past its first `skipped`: visit(line number, its text before any "#"),
// until visit gives false. Lines end at "\n", "\r\n" or "\r", as a text reader with universal
// newlines ends them.
template <typename Visit>
void for_each_line_below(std::string_view bytes, size_t skipped, Visit visit) {
  size_t number = 0;
  for (size_t at = 0; at < bytes.size();) {
    const size_t end = std::min(bytes.find('\n', at), bytes.size());
    std::string_view line = bytes.substr(at, end - at);
    // A "\r" ends the line before it: "\r\n", or a "\r" alone.
    const size_t return_at = line.find('\r');
    if (return_at != std::string_view::npos) line = line.substr(0, return_at);
    at += line.size() + (bytes.substr(at + line.size(), 2) == "\r\n" ? 2 : 1);
    if (++number <= skipped) continue;
    if (!visit(number, line.substr(0, line.find('#')))) return;
  }
}

// Whether a line's text before any "#" holds no row: blanks and tabs alone, whatever parts the
// fields (blanks of any kind when the fields are split at blanks).
bool holds_no_row(std::string_view line, std::optional<char> delimiter) {
  return delimiter ? blank_line(line) : std::all_of(line.begin(), line.end(), is_python_space);
}

// Each data line of a text file as loadtxt is given them: visit(line number, its text before any
// "#") for every line past the first `skipped` that holds a row, until visit gives false.
template <typename Visit>
void for_each_data_line(std::string_view bytes, size_t skipped, std::optional<char> delimiter,
                        Visit visit) {
  for_each_line_below(bytes, skipped, [&](size_t number, std::string_view line) {
    return holds_no_row(line, delimiter) || visit(number, line);
  });
}

// The fields of a data line as loadtxt splits it: at each `delimiter`, or at runs of blanks.
std::vector<std::string_view> loadtxt_fields(std::string_view line, std::optional<char> delimiter) {
  std::vector<std::string_view> fields;
  if (delimiter) {
    for (const Field& f : split_fields(line, delimiter)) {
      fields.push_back(line.substr(f.begin, f.end - f.begin));
    }
    return fields;
  }
  size_t at = 0;
  while (true) {
    while (at < line.size() && is_python_space(line[at])) ++at;
    if (at == line.size()) return fields;
    const size_t begin = at;
    while (at < line.size() && !is_python_space(line[at])) ++at;
    fields.push_back(line.substr(begin, at - begin));
  }
}

// A field as a message shows it: quoted, as the file holds it where its bytes are UTF-8 and its
// latin-1 bytes as UTF-8 where they are not, control characters as escapes (\t), cut short when
// long.
std::string shown_field(std::string_view field) {
  constexpr size_t kShown = 40;  // characters
  const bool utf8 = valid_utf8(field);
  std::string text = "'";
  size_t at = 0;
  for (size_t shown = 0; at < field.size() && shown < kShown; ++shown) {
    const char c = field[at];
    const auto byte = static_cast<unsigned char>(c);
    const size_t length = utf8 ? utf8_sequence(field.substr(at)) : 1;
    if (c == '\t') {
      text += "\\t";
    } else if (byte < 0x20) {
      constexpr std::string_view kHex = "0123456789abcdef";
      text += {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xF]};
    } else if (byte < 0x80 || utf8) {
      text.append(field.substr(at, length));
    } else {
      text.push_back(static_cast<char>(0xC0 | (byte >> 6)));
      text.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
    }
    at += length;
  }
  return text + (at < field.size() ? "...'" : "'");
}

std::string fields_text(size_t fields) {
  return std::to_string(fields) + (fields == 1 ? " field" : " fields");
}

// The first data line named as the odd one, when it holds another number of fields than the
// lines below it, and at least two lines below agree on theirs.
std::optional<std::string> odd_first_line(std::string_view bytes, size_t skipped,
                                          std::optional<char> delimiter) {
  std::optional<size_t> first_line;
  size_t first_width = 0;
  std::optional<size_t> below;
  size_t lines_below = 0;
  bool agree = true;
  for_each_data_line(bytes, skipped, delimiter, [&](size_t number, std::string_view line) {
    const size_t fields = loadtxt_fields(line, delimiter).size();
    if (!first_line) {
      first_line = number;
      first_width = fields;
      return true;
    }
    if (!below) below = fields;
    agree = fields == *below;
    ++lines_below;
    return agree;
  });
  if (!agree || lines_below < 2 || *below == first_width) return std::nullopt;
  return "line " + std::to_string(*first_line) + " holds " + fields_text(first_width) +
         ", the lines below it " + std::to_string(*below);
}

}  // namespace

std::string_view file_name_of(std::string_view path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view extension_of(std::string_view path) {
  const std::string_view name = file_name_of(path);
  const size_t first_other = name.find_first_not_of('.');
  const size_t dot = name.rfind('.');
  if (first_other == std::string_view::npos || dot == std::string_view::npos || dot < first_other) {
    return {};
  }
  return name.substr(dot);
}

std::string lower_ascii(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), lower);
  return out;
}

std::string file_bytes(const std::string& path) {
  std::ifstream file = open_binary(path);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return std::move(bytes).str();
}

std::vector<std::string> first_lines(std::string_view bytes, size_t count) {
  std::vector<std::string> lines;
  std::string_view line;
  while (lines.size() < count && next_line(bytes, line)) {
    lines.push_back(drop_undecodable(lines.empty() ? without_bom(line) : line));
  }
  lines.resize(count);
  return lines;
}

TitledRows title_and_first_row(std::string_view bytes) {
  TitledRows text;
  std::string_view line;
  if (next_line(bytes, line)) line = without_bom(line);
  text.titles = std::string(line);
  text.title_places = character_places(line);
  while (next_line(bytes, line)) {
    line = line.substr(0, line.find('#'));
    if (blank_line(line)) continue;
    text.first_row = std::string(line);
    break;
  }
  return text;
}

std::vector<KeywordMatch> title_keywords(std::string_view line) {
  std::vector<size_t> byte_of;
  std::vector<KeywordMatch> matches = find_keywords(drop_undecodable(line, &byte_of));
  for (KeywordMatch& m : matches) m.position = byte_of[m.position];
  return matches;
}

OpenFile open_file(const std::string& path) {
  OpenFile file{open_binary(path), std::nullopt};
  file.stream.seekg(0, std::ios::end);
  const std::streamoff size = file.stream.tellg();
  file.stream.seekg(0, std::ios::beg);
  if (size >= 0 && file.stream) {
    file.size = static_cast<size_t>(size);
  } else {
    file.stream.clear();  // a pipe has no size: it is read to its end
  }
  return file;
}

void require_opens(const std::string& path) {
  open_binary(path);
}

std::vector<KeywordMatch> find_keywords(std::string_view text) {
  constexpr std::pair<std::string_view, Quantity> kKeywords[] = {
      {"time", Quantity::Time}, {"temp", Quantity::Temp}, {"loss", Quantity::Loss}};
  std::vector<KeywordMatch> matches;
  size_t at = 0;
  while (at < text.size()) {
    const auto hit = std::find_if(std::begin(kKeywords), std::end(kKeywords),
                                  [&](const auto& k) { return matches_at(text, at, k.first); });
    if (hit == std::end(kKeywords)) {
      ++at;
      continue;
    }
    matches.push_back({hit->second, at});
    at += hit->first.size();
  }
  return matches;
}

std::vector<Field> split_fields(std::string_view line, std::optional<char> delimiter) {
  std::vector<Field> fields;
  if (delimiter) {
    size_t begin = 0;
    for (size_t end; (end = line.find(*delimiter, begin)) != std::string_view::npos;
         begin = end + 1) {
      fields.push_back({begin, end});
    }
    fields.push_back({begin, line.size()});
    return fields;
  }
  constexpr std::string_view kBlanks = " \t";
  size_t begin = line.find_first_not_of(kBlanks);
  while (begin != std::string_view::npos) {
    const size_t end = std::min(line.find_first_of(kBlanks, begin), line.size());
    fields.push_back({begin, end});
    begin = line.find_first_not_of(kBlanks, end);
  }
  return fields;
}

namespace {

// A field of a line without the blanks and tabs around its text; empty, at its end, when it holds
// nothing else.
Field trimmed(std::string_view line, const Field& field) {
  const std::string_view text = text_of(line, field);
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {field.end, field.end};
  return {field.begin + first, field.begin + text.find_last_not_of(" \t") + 1};
}

// Whether a title holds the keywords of two quantities, as two titles without a separator do.
bool names_two_quantities(std::string_view title) {
  const std::vector<KeywordMatch> found = title_keywords(title);
  return std::any_of(found.begin(), found.end(),
                     [&](const KeywordMatch& m) { return m.quantity != found.front().quantity; });
}

// The parts of a line between its tabs, each without the blanks around it.
std::vector<Field> tab_parts(std::string_view line) {
  std::vector<Field> parts = split_fields(line, '\t');
  for (Field& part : parts) part = trimmed(line, part);
  return parts;
}

// The titles of a line whose tabs stand between two titles or more; none for any other line. Where
// the first row, parted at its tabs, has as many parts as the line, each holding one field, or
// none below an empty title, each title stands over its part: an empty title over an empty part
// stands for no field (a spreadsheet's empty column, or a tab that begins every line), and over a
// field for a column without a title, as pandas writes over its index, where no tab of the line
// is followed by blanks and a title, as blanks turned into tabs leave them. Else the titles are
// what the tabs part, and an empty part is none.
std::vector<Field> titles_at_tabs(std::string_view line, std::string_view first_row) {
  const std::vector<Field> parts = tab_parts(line);
  const auto empty = [](const Field& f) { return f.begin == f.end; };
  if (parts.size() - static_cast<size_t>(std::count_if(parts.begin(), parts.end(), empty)) < 2) {
    return {};
  }
  const std::vector<Field> row_parts = tab_parts(first_row);
  // Blanks between a tab and the title after it are what is left where blanks were turned into
  // tabs up to a tab stop: an empty title there is a gap between titles, not a column's.
  bool turned_into_tabs = false;
  for (size_t tab = line.find('\t'); tab != std::string_view::npos && !turned_into_tabs;
       tab = line.find('\t', tab + 1)) {
    const size_t next = line.find_first_not_of(' ', tab + 1);
    turned_into_tabs = next > tab + 1 && next < line.size() && line[next] != '\t';
  }
  bool part_by_part = row_parts.size() == parts.size();
  for (size_t k = 0; part_by_part && k < parts.size(); ++k) {
    const size_t fields = loadtxt_fields(text_of(first_row, row_parts[k]), std::nullopt).size();
    part_by_part =
        (fields == 1 && !(empty(parts[k]) && turned_into_tabs)) || (fields == 0 && empty(parts[k]));
  }
  std::vector<Field> titles;
  for (size_t k = 0; k < parts.size(); ++k) {
    if (part_by_part ? !empty(row_parts[k]) : !empty(parts[k])) titles.push_back(parts[k]);
  }
  return titles;
}

// The titles of a line as it is written: parted at each `separator`, or at runs of `blanks` when
// there is none, but never inside double quotes; then a lone "#" before the first title (as
// numpy's savetxt writes a header) and empty titles after the last one are no titles. Between
// runs of blanks, a title of blanks alone is none either.
std::vector<Field> split_written_titles(std::string_view line, std::optional<char> separator,
                                        std::string_view blanks) {
  auto blank = [&](const Field& f) { return blank_line(text_of(line, f)); };
  auto parts_here = [&](char c) {
    return separator ? c == *separator : blanks.find(c) != std::string_view::npos;
  };
  std::vector<Field> titles;
  bool quoted = false;
  size_t begin = 0;
  for (size_t i = 0; i <= line.size(); ++i) {
    if (i < line.size() && line[i] == '"') quoted = !quoted;
    if (i < line.size() && (quoted || !parts_here(line[i]))) continue;
    const Field title{begin, i};
    if (separator || !blank(title)) titles.push_back(title);
    begin = i + 1;
  }
  while (!titles.empty() && blank(titles.back())) titles.pop_back();
  if (!titles.empty()) {
    const std::string_view first = text_of(line, titles.front());
    const size_t hash = first.find_first_not_of(" \t");
    if (hash != std::string_view::npos && first[hash] == '#' &&
        first.find_first_not_of(" \t", hash + 1) == std::string_view::npos) {
      titles.erase(titles.begin());
    }
  }
  return titles;
}

// The line with what stands between double quotes that pair up masked, so that no separator or
// blank there parts a title; the line as it is when its quotes do not pair up.
std::string quotes_held(std::string_view line) {
  std::string held(line);
  if (std::count(line.begin(), line.end(), '"') % 2 != 0) return held;
  bool quoted = false;
  for (char& c : held) {
    if (c == '"') {
      quoted = !quoted;
    } else if (quoted) {
      c = 'x';
    }
  }
  return held;
}

// The titles of a line over the columns of an aligned table, by where each stands: its
// `places` (TitledRows::title_places) count the line as the table does. A title is the words
// that single blanks join, or else each word; it must stand over one column and no other, begin
// or end where that column does, stand over a column of its own and name one quantity at most. A
// column with no title over it is untitled, as pandas writes blanks above its index, so parting
// the titles at their blanks cannot fill its place by accident. One field per column, empty for an
// untitled one. Nothing when every column has a word above its place, from where the column before
// it ends (or the line's start) to where it ends, and the titles' count lines them up (`counted`):
// such a table reads by its count. Where no title stands so, the words that single blanks join
// are read by their count, one over each column, when none stands over another column than its
// own. Nothing when the titles stand none of these ways; UnalignedTitles when they do not and a
// column has only blanks above its place with a title right of it.
std::optional<std::vector<Field>> titles_by_place(std::string_view line,
                                                  std::span<const size_t> places,
                                                  std::span<const Field> columns, bool counted) {
  const std::vector<Field> words = split_fields(line, std::nullopt);
  auto over = [&](const Field& title, const Field& column) {
    return places[title.begin] < column.end && column.begin < places[title.end];
  };
  // A word above a column's place titles it, unless it stands over another column and not over
  // this one: a title that reaches past the end of its own column titles no other.
  std::vector<bool> untitled(columns.size());
  for (size_t c = 0; c < columns.size(); ++c) {
    const Field place{c == 0 ? 0 : columns[c - 1].end, columns[c].end};
    untitled[c] = std::none_of(words.begin(), words.end(), [&](const Field& w) {
      return over(w, place) &&
             (over(w, columns[c]) || std::none_of(columns.begin(), columns.end(),
                                                  [&](const Field& x) { return over(w, x); }));
    });
  }
  if (counted && std::find(untitled.begin(), untitled.end(), true) == untitled.end()) {
    return std::nullopt;
  }
  auto flush = [&](const Field& title, const Field& column) {
    return places[title.begin] == column.begin || places[title.end] == column.end;
  };
  std::vector<Field> joined;  // the words that single blanks join
  for (const Field& word : words) {
    if (!joined.empty() && word.begin == joined.back().end + 1) {
      joined.back().end = word.end;
    } else {
      joined.push_back(word);
    }
  }
  for (const std::vector<Field>* titles :
       std::array<const std::vector<Field>*, 2>{&joined, &words}) {
    std::vector<Field> placed(columns.size(), Field{0, 0});
    const bool each_over_its_own = std::all_of(titles->begin(), titles->end(), [&](const Field& t) {
      const auto first =
          std::find_if(columns.begin(), columns.end(), [&](const Field& c) { return over(t, c); });
      if (first == columns.end() || !flush(t, *first) || names_two_quantities(text_of(line, t)) ||
          std::any_of(first + 1, columns.end(), [&](const Field& c) { return over(t, c); })) {
        return false;
      }
      Field& slot = placed[static_cast<size_t>(first - columns.begin())];
      if (slot.end != 0) return false;
      slot = t;
      return true;
    });
    if (!each_over_its_own || titles->empty()) continue;
    // Titles that leave the columns after them bare may have left out a title before them, as a
    // counter's: they are not read by where they stand.
    if (placed.back().end == 0) {
      size_t bare = placed.size();
      while (bare > 0 && placed[bare - 1].end == 0) --bare;
      const std::string column = std::to_string(bare + 1);
      throw UnalignedTitles("its title line holds only blanks above column " + column +
                            " and after, right of its last title, as where a title was left out "
                            "before the others; give column " +
                            column + " a title, or part the titles by tabs");
    }
    return placed;
  }
  // Titles that their places set over no column of their own, one for each column when single
  // blanks join words into titles, are read by that count where none stands over another column
  // than its own: between two columns, a title's place tells nothing else.
  bool off_by_count = joined.size() == columns.size();
  for (size_t k = 0; off_by_count && k < joined.size(); ++k) {
    for (size_t c = 0; c < columns.size(); ++c) {
      if (c != k && over(joined[k], columns[c])) off_by_count = false;
    }
  }
  if (off_by_count) return joined;
  if (words.empty()) return std::nullopt;
  const size_t titles_end = places[words.back().begin];
  for (size_t c = 0; c < columns.size(); ++c) {
    if (!untitled[c] || columns[c].end > titles_end) continue;
    const std::string column = std::to_string(c + 1);
    throw UnalignedTitles("its title line holds only blanks above column " + column +
                          ", and its titles do not each stand over a column of their own; give "
                          "column " +
                          column + " a title (Index, say), or part the titles by tabs");
  }
  return std::nullopt;
}

// Why titles that tabs part do not line up with rows of more fields: the titles they made, and
// what is missing. Where a title names two quantities, a tab is missing between them; else a tab
// stands between every two titles already, and a column has none.
std::string fewer_tab_titles(std::string_view line, std::span<const Field> titles,
                             size_t data_columns) {
  std::string shown;
  bool joined = false;
  for (const Field& title : titles) {
    shown += (shown.empty() ? "" : ", ") + shown_field(text_of(line, title));
    joined = joined || names_two_quantities(text_of(line, title));
  }
  return "its tabs part its title line into " + std::to_string(titles.size()) +
         (titles.size() == 1 ? " title (" : " titles (") + shown + "), and its rows hold " +
         fields_text(data_columns) +
         (joined ? "; put a tab between every two titles"
                 : ", so a column has no title; give every column one, with a tab between every "
                   "two titles");
}

// A line without the blanks and tabs after its last title or field, which part nothing and count
// no place.
std::string_view without_trailing_blanks(std::string_view line) {
  const size_t last = line.find_last_not_of(" \t");
  return line.substr(0, last == std::string_view::npos ? 0 : last + 1);
}

// Whether a row's tabs stand where blanks were turned into tabs, as an editor's spaces-to-tabs
// leaves them: it holds a tab, and a part between its tabs holds no field or more than one.
bool blanks_turned_into_tabs(std::string_view line) {
  if (line.find('\t') == std::string_view::npos) return false;
  const std::vector<Field> parts = split_fields(line, '\t');
  return std::any_of(parts.begin(), parts.end(), [&](const Field& part) {
    return loadtxt_fields(text_of(line, part), std::nullopt).size() != 1;
  });
}

// The first title that is only a unit in brackets, as "Time (min)" parted at its blank leaves
// "(min)": no column is titled so.
std::optional<std::string_view> lone_unit(std::string_view line, std::span<const Field> titles) {
  for (const Field& title : titles) {
    const std::string_view unit = text_of(line, title);
    if (unit.size() >= 2 && (unit.front() == '(' || unit.front() == '[') &&
        (unit.back() == ')' || unit.back() == ']')) {
      return unit;
    }
  }
  return std::nullopt;
}

// The titles of a line over the fields of its rows, one for each, lined up by tabs, places or
// their count, in that order; `lined_up` false where none of them does so over three fields.
struct LinedUpTitles {
  std::vector<Field> titles;
  bool lined_up;
};
LinedUpTitles line_up_titles(const TitledRows& text, std::string_view title_line,
                             std::optional<char> delimiter, size_t data_columns,
                             std::string_view bytes) {
  // A separator or blank between double quotes that pair up parts no title: "Time, min".
  const std::string held = quotes_held(title_line);
  // Tabs between the titles part them at those tabs alone, so that Time (min) stays one title.
  std::vector<Field> titles;
  if (!delimiter) titles = titles_at_tabs(held, without_trailing_blanks(text.first_row));
  const bool tabs = !titles.empty();
  if (!tabs) {
    titles = split_fields(held, delimiter);
  }
  // Then places, over rows parted at blanks beside a column besides the three titled ones.
  if (!tabs && !delimiter && data_columns > kTitledColumns) {
    const AlignedColumns aligned = aligned_columns(bytes, 1);
    // Over an aligned table, titles stand over their columns where a column has none, or their
    // count does not line them up. A tab that begins the title line and every row counts no place.
    if (aligned.columns.size() == data_columns) {
      // The count lines the titles up where no unit alone fills a column's place.
      const std::vector<Field> written = split_written_titles(title_line, std::nullopt, " \t");
      const bool counted = (titles.size() == data_columns && !lone_unit(title_line, titles)) ||
                           (written.size() == data_columns && !lone_unit(title_line, written));
      std::vector<size_t> places(text.title_places.begin(), text.title_places.end());
      if (aligned.leading_tab && title_line.starts_with('\t')) {
        for (size_t& place : places) place = place > 0 ? place - 1 : 0;
      }
      if (auto placed = titles_by_place(title_line, places, aligned.columns, counted)) {
        return {std::move(*placed), true};
      }
    } else if (aligned.blanks_turned_into_tabs) {
      // Where blanks were turned into tabs, the count lines titles up with fields by accident.
      throw UnalignedTitles(
          "its rows hold tabs among the blanks between their fields, as blanks turned into tabs "
          "leave them, so its titles cannot be lined up with its " +
          fields_text(data_columns) +
          "; write it with blanks alone, or with one tab between every two fields and titles");
    }
  }
  // A count that takes a unit alone for a title lines the titles up by accident, over a column
  // without a title.
  auto refuse_a_lone_unit = [&](const std::vector<Field>& counted) {
    if (tabs || delimiter || data_columns <= kTitledColumns) return;
    if (const auto unit = lone_unit(title_line, counted)) {
      throw UnalignedTitles("its rows hold " + fields_text(data_columns) +
                            ", and its title line parts into as many titles only where " +
                            shown_field(*unit) +
                            " is one of them; give every column a title, or part the titles by "
                            "tabs");
    }
  };
  // The count, over three fields: failing it, the keywords' ranks.
  if (titles.size() == data_columns || data_columns <= kTitledColumns) {
    const bool lined_up = titles.size() == data_columns;
    if (lined_up) refuse_a_lone_unit(titles);
    return {std::move(titles), lined_up};
  }
  // By rank, a column besides the three titled ones would be read in place of one of them: such
  // titles are taken as written, quotes and all, before they are refused.
  titles = tabs ? split_written_titles(title_line, std::nullopt, "\t")
                : split_written_titles(title_line, delimiter, " \t");
  if (tabs) {
    for (Field& title : titles) title = trimmed(title_line, title);
  }
  if (titles.size() == data_columns) {
    refuse_a_lone_unit(titles);
    return {std::move(titles), true};
  }
  if (tabs && titles.size() < data_columns) {
    throw UnalignedTitles(fewer_tab_titles(title_line, titles, data_columns));
  }
  const std::string fields = std::to_string(data_columns);
  throw UnalignedTitles("its rows hold " + fields +
                        " fields, and its title line cannot be parted into " + fields +
                        " titles; each column needs one title, parted as the rows are or by tabs");
}

}  // namespace

ColumnPlan plan_columns(const TitledRows& text, std::optional<char> delimiter, size_t data_columns,
                        std::string_view bytes) {
  // What stands after the last title parts nothing; then the titles are lined up with the fields.
  const std::string_view title_line = without_trailing_blanks(text.titles);
  const std::vector<KeywordMatch> matches = title_keywords(title_line);
  const auto [titles, lined_up] = line_up_titles(text, title_line, delimiter, data_columns, bytes);
  auto column_of = [&](Quantity q) {
    const auto first = std::find_if(matches.begin(), matches.end(),
                                    [&](const KeywordMatch& m) { return m.quantity == q; });
    if (first == matches.end()) {
      throw std::invalid_argument("its title line has no title for the " +
                                  std::string(quantity_name(q)));
    }
    if (!lined_up) return static_cast<size_t>(first - matches.begin());
    const auto field = std::find_if(titles.begin(), titles.end(), [&](const Field& f) {
      return first->position >= f.begin && first->position < f.end;
    });
    return static_cast<size_t>(field - titles.begin());
  };
  ColumnPlan plan{
      column_of(Quantity::Time), column_of(Quantity::Temp), column_of(Quantity::Loss), {}};
  // The title that the mass column was taken from: its field, or the word of its keyword.
  const size_t loss_at = std::find_if(matches.begin(), matches.end(), [](const KeywordMatch& m) {
                           return m.quantity == Quantity::Loss;
                         })->position;
  const std::vector<Field> words = lined_up ? titles : split_fields(title_line, delimiter);
  const auto loss_title = std::find_if(words.begin(), words.end(), [&](const Field& f) {
    return loss_at >= f.begin && loss_at < f.end;
  });
  if (loss_title != words.end()) {
    plan.loss_title = shown_field(text_of(title_line, trimmed(title_line, *loss_title)));
  }
  auto refuse_shared = [](Quantity a, Quantity b, size_t column) {
    throw std::invalid_argument("its title " + std::to_string(column + 1) + " names both the " +
                                quantity_name(a) + " and the " + quantity_name(b));
  };
  if (plan.time == plan.temp) refuse_shared(Quantity::Time, Quantity::Temp, plan.time);
  if (plan.time == plan.loss) refuse_shared(Quantity::Time, Quantity::Loss, plan.time);
  if (plan.temp == plan.loss) refuse_shared(Quantity::Temp, Quantity::Loss, plan.temp);
  return plan;
}

std::optional<double> python_float(std::string_view text) {
  while (!text.empty() && is_python_space(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_python_space(text.back())) text.remove_suffix(1);
  std::string number;
  size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '-') number.push_back('-');
    ++i;
  }
  const std::string rest = lower_ascii(text.substr(i));
  if (rest == "inf" || rest == "infinity" || rest == "nan") {
    number += rest;
  } else {
    const size_t integer_end = digit_run(text, i, number);
    bool digits = integer_end > i;
    i = integer_end;
    if (i < text.size() && text[i] == '.') {
      number.push_back('.');
      const size_t fraction_end = digit_run(text, i + 1, number);
      digits = digits || fraction_end > i + 1;
      i = fraction_end;
    }
    if (!digits) return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
      number.push_back('e');
      ++i;
      if (i < text.size() && (text[i] == '+' || text[i] == '-')) number.push_back(text[i++]);
      const size_t exponent_end = digit_run(text, i, number);
      if (exponent_end == i) return std::nullopt;
      i = exponent_end;
    }
    if (i != text.size()) return std::nullopt;
  }
  double value = 0;
  const char* end = number.data() + number.size();
  const auto [stop, error] = std::from_chars(number.data(), end, value);
  if (stop != end) return std::nullopt;
  // Beyond the range of a double: no sample mass can be that, so the sign is all that is kept.
  if (error == std::errc::result_out_of_range) {
    value = number.front() == '-' ? -HUGE_VAL : HUGE_VAL;
  }
  return value;
}

std::vector<std::string_view> data_lines(std::string_view bytes, size_t skipped,
                                         std::optional<char> delimiter) {
  std::vector<std::string_view> lines;
  for_each_data_line(bytes, skipped, delimiter, [&](size_t, std::string_view line) {
    lines.push_back(line);
    return true;
  });
  return lines;
}

bool loadtxt_reads_lines_as_they_stand(std::string_view bytes, size_t skipped,
                                       std::optional<char> delimiter) {
  bool any_row = false;
  bool blank_row = false;
  for_each_line_below(bytes, skipped, [&](size_t, std::string_view line) {
    if (!holds_no_row(line, delimiter)) {
      any_row = true;
      // Without a delimiter loadtxt passes over every line that holds no row itself.
      return delimiter.has_value();
    }
    blank_row = delimiter && !line.empty();
    return !blank_row;
  });
  return any_row && !blank_row;
}

AlignedColumns aligned_columns(std::string_view bytes, size_t skipped) {
  struct Column {
    Field extent;
    Field first;
    bool begins_alike = true;
    bool ends_alike = true;
  };
  std::vector<Column> columns;
  size_t rows = 0;
  size_t tab_led = 0;  // rows that begin with a tab
  bool aligned = true;
  bool mixed = false;
  auto add_row = [&](std::string_view line, const std::vector<std::string_view>& fields) {
    const bool first = columns.empty();
    if (first) columns.resize(fields.size());
    for (size_t c = 0; c < fields.size(); ++c) {
      const auto begin = static_cast<size_t>(fields[c].data() - line.data());
      const Field field{begin, begin + fields[c].size()};
      Column& column = columns[c];
      if (first) {
        column = {field, field};
        continue;
      }
      column.extent = {std::min(column.extent.begin, field.begin),
                       std::max(column.extent.end, field.end)};
      column.begins_alike = column.begins_alike && field.begin == column.first.begin;
      column.ends_alike = column.ends_alike && field.end == column.first.end;
    }
  };
  for_each_data_line(bytes, skipped, std::nullopt, [&](size_t, std::string_view line) {
    line = without_trailing_blanks(line);
    if (line.starts_with('\t')) {
      line.remove_prefix(1);
      ++tab_led;
    }
    ++rows;
    mixed = mixed || blanks_turned_into_tabs(line);
    // Past a row that is not aligned, the rows are read on only for a tab among blanks.
    if (aligned) {
      const std::vector<std::string_view> fields = loadtxt_fields(line, std::nullopt);
      aligned = line.find('\t') == std::string_view::npos &&
                (columns.empty() || fields.size() == columns.size());
      if (aligned) add_row(line, fields);
    }
    return aligned || !mixed;
  });
  // A tab that begins some rows and not others is one more place of theirs.
  AlignedColumns table{{}, rows > 0 && tab_led == rows, mixed};
  if (!aligned || columns.empty() || (tab_led != 0 && tab_led != rows)) return table;
  for (const Column& column : columns) {
    if (!column.begins_alike && !column.ends_alike) {
      table.columns.clear();
      return table;
    }
    if (!table.columns.empty() && table.columns.back().end >= column.extent.begin) {
      table.columns.clear();
      return table;
    }
    table.columns.push_back(column.extent);
  }
  return table;
}

numerics::RowOrigin data_line_origin(std::string_view bytes, size_t skipped,
                                     std::optional<char> delimiter) {
  numerics::RowOrigin origin;
  size_t row = 0;
  size_t next_line = 0;
  for_each_data_line(bytes, skipped, delimiter, [&](size_t number, std::string_view) {
    if (row == 0) {
      origin = numerics::RowOrigin::text_lines(number);
    } else if (number > next_line) {
      origin.pass_over(row, number - next_line);
    }
    next_line = number + 1;
    ++row;
    return true;
  });
  return origin;
}

std::optional<std::string> unreadable_line(std::string_view bytes, size_t skipped,
                                           std::optional<char> delimiter) {
  std::optional<std::string> why;
  std::optional<size_t> width;
  size_t rows = 0;
  for_each_data_line(bytes, skipped, delimiter, [&](size_t number, std::string_view line) {
    const std::vector<std::string_view> fields = loadtxt_fields(line, delimiter);
    const std::string at = "line " + std::to_string(number) + " holds ";
    ++rows;
    if (!width) width = fields.size();
    if (fields.size() != *width) {
      why = at + fields_text(fields.size()) + ", the lines above it " + std::to_string(*width);
      if (rows == 2) why = odd_first_line(bytes, skipped, delimiter).value_or(*why);
      return false;
    }
    for (const std::string_view field : fields) {
      // loadtxt reads a number as the interpreter's float() does, but without underscores.
      if (python_float(field) && field.find('_') == std::string_view::npos) continue;
      const bool empty = std::all_of(field.begin(), field.end(), is_python_space);
      why = at + (empty ? "an empty field" : shown_field(field)) + ", which is not a number";
      return false;
    }
    return true;
  });
  return why;
}

double sample_mass_in(std::string_view text, const std::string& mass_column) {
  constexpr std::string_view kMarker = "SAMPLE MASS";
  const size_t marker = text.find(kMarker);
  if (marker == std::string_view::npos) {
    throw std::invalid_argument(
        "its mass column (" + mass_column +
        ") starts near 0, and it has no SAMPLE MASS line to give it in % of the sample");
  }
  std::string_view line = text.substr(marker + kMarker.size());
  line = line.substr(0, line.find_first_of("\r\n"));
  const size_t comma = line.find(',');
  if (comma == std::string_view::npos) {
    throw std::invalid_argument("its SAMPLE MASS line has no comma before the mass");
  }
  std::string_view piece = line.substr(comma + 1);
  piece = piece.substr(0, piece.find(','));
  const std::optional<double> mass = python_float(piece);
  if (!mass) {
    throw std::invalid_argument("its SAMPLE MASS line gives '" + std::string(piece) +
                                "', which is not a number");
  }
  if (!(*mass > 0) || !std::isfinite(*mass)) {
    throw std::invalid_argument("its SAMPLE MASS line gives " + std::string(piece) +
                                ", which is not a positive mass");
  }
  return *mass;
}

}  // namespace kinvera::data
