#ifndef HVOBJECT_H
#define HVOBJECT_H

#include <atomic>
#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

template <class T>
class HVPtrArray;
class HVBlockOutput;
class HVConnectionData;
class HVEntryRanges;
class HVFieldTexts;
class HVObject;
class HVObjectIndexEntry;
class HVSerialisationEntry;
class HVSignal;
class HVTextInput;
struct HVWrittenField;
class HVSrl;

extern int HVErrC_ObjectFuncNotRegistered;
extern int HVErrC_ObjectNotRegistered;
extern int HVErrC_ObjectUnknown;

// Makes a default object (null source) or a copy of the source, which must be of
// the function's class.
typedef int (*HVCreateFunction)(HVObject** out, const HVObject* source);

// Root of every persistent class: its class id in the class registry, the entries
// of its last read block that no field consumed (written back after the fields, so
// data of other versions survives) and an optional record of signal connections.
class HVObject {
public:
    // Inline: every variable of every record makes one.
    HVObject() : m_seldom(nullptr), m_classId(-1) {}
    HVObject(const HVObject& other);
    virtual ~HVObject();
    virtual std::ostream& dump(std::ostream& out, int indent) const;
    // Reads the fields when in is given, else writes them when out is given.
    virtual int serialise(std::istream* in, std::ostream* out, const std::string& prefix,
                          int version);
    virtual void register_class();

    HVObject& operator=(const HVObject& other);
    bool operator==(const HVObject& other) const;

    // Registers a name the class answers to; the last one registered is written.
    void register_class(const std::string& className, HVCreateFunction create);
    // The same for classes made in great numbers: the name is looked up once and
    // its id kept in the class's own place, read here without a call.
    void register_class(std::atomic<int>& classId, const char* className, HVCreateFunction create) {
        const int id = classId.load(std::memory_order_relaxed);
        m_classId = id >= 0 ? id : first_registration(classId, className, create);
    }
    int class_id() const { return m_classId; }
    int find_class_entry(const std::string& className, HVObjectIndexEntry** entry) const;
    // A new object of the same class (owned by the caller), or null after a report.
    HVObject* clone() const;

    // Object blocks of the text format.
    int write(std::ostream& out, int version) const;
    // The text is made room for sizeHint characters first (the size of an earlier
    // write of the same data spares its growing).
    int write_to_text(std::string& text, int version, std::size_t sizeHint = 0) const;
    int write_unread_entries(std::ostream& out) const;
    static int read_object(std::istream& in, HVObject** outClass, HVObject* inClass, int version);
    int read(std::istream& in, int version);
    // Without a stream, for a block plain enough to be read where it stands (the
    // "{" line to the "}" line, each with its line feed): reads it as read does from
    // a stream over those characters and answers true; false for any other block
    // (read then), which leaves the object as it was.
    virtual bool read_plain_block(const char* begin, const char* end, int version);
    static int read_new(std::istream& in, HVObject** out, int version);
    int read_from_text(const std::string& text, int version);
    static int read_new_from_text(const std::string& text, HVObject** out, int version);
    // The same from the characters [begin, end), which must outlive the read. Clean
    // says that they hold no carriage return and no NUL byte (a nested block as the
    // entry reader found it in a text): then no line is looked at for them.
    static int read_new_from_text(const char* begin, const char* end, HVObject** out, int version,
                                  bool clean = false);
    // Fills the read entries up to the closing line or the end of the stream.
    int read_entries(std::istream& in);
    int read_entry_count() const;
    // The read entry at the index, or null outside the list (no report).
    const HVSerialisationEntry* read_entry_at(int index) const;
    void remove_read_entry(int index);
    void clear_read_entries();
    // Deep copy of the source through its text form.
    int copy_from(const HVObject& source, int version);

    // While on, writing leaves out the entries that no field consumed. Turn it on
    // only for the write that needs it, with an HVScopeGuard on this flag.
    static void set_drop_unread_entries(bool flag);
    static bool* drop_unread_entries_flag();

    // Keyed field operations for a class's serialise. Tags are mostly literals: they
    // are taken as views, without a text made for each call.
    static std::string& full_tag(const std::string& prefix, const std::string& tag,
                                 std::string& output);
    static std::string full_tag(const std::string& prefix, const std::string& tag);
    static std::string strip_tag_prefix(const std::string& tag);
    int serialise_string(std::istream* in, std::ostream* out, const std::string& prefix,
                         std::string_view tag, std::string& field, bool omitEmpty);
    int serialise_value(std::istream* in, std::ostream* out, const std::string& prefix,
                        std::string_view tag, HVSrl& adapter, bool anyPrefix = false);
    int serialise_objects(std::istream* in, std::ostream* out, const std::string& prefix,
                          std::string_view tag, HVSrl& adapter);
    int serialise_string_array(std::istream* in, std::ostream* out, const std::string& prefix,
                               std::string_view tag, HVPtrArray<std::string>& list);
    int serialise_string_vector(std::istream* in, std::ostream* out, const std::string& prefix,
                                std::string_view tag, std::vector<std::string>& list);

    // For a class that writes a field's lines itself, without an adapter, as the
    // keyed operations write them: the notes of a value field left out as its
    // default (serialise_value) and of a list field (serialise_string_vector), and
    // the line of a text field (serialise_string).
    static void note_default_value(HVBlockOutput& out, const std::string& prefix, std::string_view tag,
                                   bool anyPrefix);
    static void note_list_field(HVBlockOutput& out, const std::string& prefix, std::string_view tag);
    static void write_string_field(HVBlockOutput& out, const std::string& prefix, std::string_view tag,
                                   const std::string& field, bool omitEmpty);

    // The reading side of those: for a class that reads a field's entries itself,
    // hands read the text of each entry that the keyed operation would take, in file
    // order, without the line's escaping (a typed value keeps its own), while the
    // entry is still there. A value field takes its first entry of the tag (its
    // first under any prefix when there is none, as anyPrefix reads), a list field
    // every one (serialise_string_vector), a typed list field every tagged one (a
    // list of typed values). A failure of read is traced and returned.
    enum class FieldTake { Value, ValueAnyPrefix, List, TypedList };
    using FieldTextReader = int (*)(void* context, std::string_view text);
    int take_field_texts(FieldTake take, const std::string& prefix, std::string_view tag,
                         FieldTextReader read, void* context);
    template <class Read>
    int take_field_texts(FieldTake take, const std::string& prefix, std::string_view tag, Read read) {
        return take_field_texts(
            take, prefix, tag,
            [](void* context, std::string_view text) { return (*static_cast<Read*>(context))(text); },
            &read);
    }

    // Several such fields in one walk over the entries: each field takes what
    // take_field_texts takes for it when called for the fields in turn, and read is
    // handed the field's place in the list with each text, in file order (so it
    // suits reads that cannot fail, or fail alike whatever comes first). Tags hold
    // no "+".
    struct FieldText {
        FieldTake take;
        std::string_view tag;
    };
    // One element of a typed field from such a text, read as the keyed operation
    // reads each entry of it (serialise_value).
    static int read_typed_text(HVSrl& adapter, std::string_view text);
    // The same for a value of a plain type, read into the field itself: it changes
    // only when the text parses.
    static void read_typed_text(std::string_view text, int& value);
    static void read_typed_text(std::string_view text, double& value);
    static void read_typed_text(std::string_view text, bool& value);
    // A text read into a string field: one longer than the field's room is made at
    // once, not grown in place (a field read fresh holds only the room of a short one).
    static void assign_text(std::string& field, std::string_view text) {
        if (text.size() <= field.capacity()) field.assign(text.data(), text.size());
        else field = std::string(text);
    }
    // One element of a list of ints: appended even when it does not parse, as
    // a fresh int (0).
    static void append_typed_text(std::string_view text, std::vector<int>& list);
    // The text that a value with a text form of its own (a repeat rule) hands
    // its reader: without its own escaping, up to and including the first ";".
    static std::string rule_text_of(std::string_view text);
    using FieldsTextReader = int (*)(void* context, int field, std::string_view text);
    int take_fields_texts(const std::string& prefix, const HVFieldTexts& fields, FieldsTextReader read,
                          void* context);
    template <class Read>
    int take_fields_texts(const std::string& prefix, const HVFieldTexts& fields, Read read) {
        return take_fields_texts(
            prefix, fields,
            [](void* context, int field, std::string_view text) {
                return (*static_cast<Read*>(context))(field, text);
            },
            &read);
    }

    // Such a walk where the fields with an adapter (adapters[field] not null) are
    // typed values read as serialise_value reads them: each takes its default
    // (a list is emptied) first, then the texts of its entries. The other
    // fields' texts are handed to read.
    int take_typed_fields(const std::string& prefix, const HVFieldTexts& fields, HVSrl* const* adapters,
                          FieldsTextReader read, void* context);
    template <class Read>
    int take_typed_fields(const std::string& prefix, const HVFieldTexts& fields, HVSrl* const* adapters,
                          Read read) {
        return take_typed_fields(
            prefix, fields, adapters,
            [](void* context, int field, std::string_view text) {
                return (*static_cast<Read*>(context))(field, text);
            },
            &read);
    }

    // Whether the entries of the block being read hold a nested block of the tag
    // that serialise_objects would read: a class whose objects rarely have one
    // spares its list then.
    bool holds_nested_entry(const std::string& prefix, std::string_view tag) const;

    // Object-level signals; nothing in this system adds a connection.
    int emit_signal(const HVSignal* key, void* data);
    int drop_connections_with(HVObject* other);

private:
    // Looks the class up by name and keeps its id: the first object made of it.
    static int first_registration(std::atomic<int>& classId, const char* className, HVCreateFunction create);
    // Which read entries a keyed operation takes.
    enum class EntryMatch { TaggedExact, TaggedBareTag, NestedExact, AnyExact };

    int read_block(std::istream& in, int version);
    // A block read from a text takes its entries as ranges of that text.
    int read_block_ranges(HVTextInput& in, int version);
    int write_block(HVBlockOutput& out, int version) const;
    // The read entries that no field of the written object would take back (all
    // of them without a list of the fields).
    int write_entries_no_field_takes(std::ostream& out, const std::vector<HVWrittenField>* fields) const;
    // Notes a field of the object being written that would take a kept entry.
    static void note_field(std::ostream& out, EntryMatch match, const std::string& prefix,
                           std::string_view tag);
    static void note_field(HVBlockOutput& out, EntryMatch match, const std::string& prefix,
                           std::string_view tag);
    int read_block_entries(std::istream& in, bool& closed, bool borrow);
    // The entries that no field took become read entries of their own.
    void materialise_ranges() const;
    // Nested blocks that no field consumed are copied out of the text read from.
    void keep_borrowed_blocks() const;
    // Hands every entry matching prefix and tag (the first only unless all) to take,
    // as a range, in file order, and removes those taken; a failure of take is
    // traced and returned.
    template <class Take>
    int take_entries(EntryMatch match, std::string_view prefix, std::string_view tag, bool all,
                     int& taken, Take take);
    // Whether any read entry may still be untaken (false: every one was taken).
    bool entries_left() const;
    // How many read entries a take of every match would hand over.
    int count_matches(EntryMatch match, std::string_view prefix, std::string_view tag) const;
    struct RangeTake;
    // Where a search of the block's entries for a match may end.
    static int search_end(const RangeTake& block, EntryMatch match);
    template <class Take>
    int take_ranges(RangeTake& block, EntryMatch match, std::string_view prefix, std::string_view tag,
                    bool all, int& taken, Take take);
    // Keyed reading leaves taken entries as null places, removed in one pass before
    // the list is next looked at as a whole, so reading stays linear in its size.
    // Entries removed one by one from the front also leave null places; while
    // those are the only ones, positions are counted after them without a pass.
    void settle_read_entries() const;
    void settle_unless_front_only() const;

    // What few objects ever hold, made at first need: the read entries that no
    // field took (most objects' fields take every entry, and many are never
    // read) with the places keyed reading took of them, and signal connections.
    // Every variable of every record is an object: it holds only a pointer.
    struct Seldom;
    Seldom& seldom() const;
    HVPtrArray<HVSerialisationEntry>& entry_list() const;
    int entry_list_size() const;
    // Entries removed one by one from the front, counted without a pass.
    int front_taken() const;
    HVConnectionData* connections() const;

    // While a block read from a text is being taken: the reader's array, this
    // block's entries in it, where searches start, and where those for nested
    // blocks end (past the last of them: most blocks hold one). The takes in progress
    // on a thread form a chain, innermost first (blocks nest), so that an
    // object holds nothing for the short time its block is read.
    struct RangeTake {
        HVEntryRanges* ranges;
        int end;
        int search;
        int nestedEnd;
        const HVObject* owner;
        RangeTake* outer;
    };
    static RangeTake*& range_takes();
    // This object's take in progress, or null.
    RangeTake* range_take() const;

    mutable Seldom* m_seldom;
    int m_classId;
};

#endif
