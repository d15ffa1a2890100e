// Windows.Media.Ocr through the runtime's ABI. The compiler ships no
// projection of Windows.Media.Ocr or Windows.Graphics.Imaging, so the few
// interfaces are declared here in their documented method order. Objects
// handed out by a method are used through the interface that method
// returns, so only the activation factories and the data writer are asked
// for by IID.
#include <windows.h>

#include <asyncinfo.h>
#include <inspectable.h>

#include <mutex>
#include <optional>

#include "platform/detail/com_win32.h"
#include "platform/detail/system_win32.h"
#include "platform/detail/winrt_toast_win32.h"
#include "platform/ocr/system_ocr.h"

namespace tw::platform {

namespace {

namespace rt = detail::winrt;
using detail::Com;

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

// {5bffa85a-3384-3540-9940-699120d428a8}
constexpr IID kIidOcrEngineStatics = {
    0x5bffa85a, 0x3384, 0x3540, {0x99, 0x40, 0x69, 0x91, 0x20, 0xd4, 0x28, 0xa8}};
// {df0385db-672f-4a9d-806e-c2442f343e86}
constexpr IID kIidSoftwareBitmapStatics = {
    0xdf0385db, 0x672f, 0x4a9d, {0x80, 0x6e, 0xc2, 0x44, 0x2f, 0x34, 0x3e, 0x86}};
// {64b89265-d341-4922-b38a-dd4af8808c4e}
constexpr IID kIidDataWriter = {
    0x64b89265, 0xd341, 0x4922, {0xb3, 0x8a, 0xdd, 0x4a, 0xf8, 0x80, 0x8c, 0x4e}};

// The pixel format handed to CreateCopyFromBuffer, matching the caller's four bytes per pixel.
constexpr std::int32_t kBgra8 = 87;

// The runtime writes straight into this structure, so the four floats must keep this order and
// have nothing between them.
struct OcrRect {
  float x, y, width, height;
};

// Calls go through the vtable by position, so the declaration order in these interfaces is
// binding: removing, adding or moving a method redirects the ones after it. Methods that are never
// called here still hold their slots. IInspectable brings six slots of its own (three from
// IUnknown), which makes GetAt the seventh.
template <typename T>
struct IVectorView : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE GetAt(UINT32 index, T** item) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Size(UINT32* size) = 0;
  virtual HRESULT STDMETHODCALLTYPE IndexOf(T* item, UINT32* index, boolean* found) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetMany(UINT32 start, UINT32 capacity, T** items,
                                            UINT32* actual) = 0;
};

// The text comes back as a string that the caller must delete; hstring_text does that.
struct IOcrWord : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE get_BoundingRect(OcrRect* rect) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Text(HSTRING* text) = 0;
};
struct IOcrLine : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE get_Words(IVectorView<IOcrWord>** words) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Text(HSTRING* text) = 0;
};
// Only the lines are read; the angle and the joined text are declared for the layout.
struct IOcrResult : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE get_Lines(IVectorView<IOcrLine>** lines) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_TextAngle(IInspectable** angle) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Text(HSTRING* text) = 0;
};
// Carries the result but not the state of the operation. Status and error code are on IAsyncInfo,
// which ocr_recognize asks the same object for.
struct IAsyncOcrResult : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE put_Completed(IUnknown* handler) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Completed(IUnknown** handler) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetResults(IOcrResult** result) = 0;
};
// The bitmap is passed as plain IInspectable, since nothing here calls a method on it.
struct IOcrEngine : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE RecognizeAsync(IInspectable* bitmap,
                                                   IAsyncOcrResult** operation) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_RecognizerLanguage(IInspectable** language) = 0;
};
// The class-level methods: creating an engine and reading the size limit need no engine object.
struct IOcrEngineStatics : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE get_MaxImageDimension(UINT32* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_AvailableRecognizerLanguages(IInspectable** value) = 0;
  virtual HRESULT STDMETHODCALLTYPE IsLanguageSupported(IInspectable* language,
                                                        boolean* result) = 0;
  virtual HRESULT STDMETHODCALLTYPE TryCreateFromLanguage(IInspectable* language,
                                                          IOcrEngine** result) = 0;
  virtual HRESULT STDMETHODCALLTYPE TryCreateFromUserProfileLanguages(IOcrEngine** result) = 0;
};
// CreateCopyFromBuffer is the one method used; the three before it keep it in its place.
struct ISoftwareBitmapStatics : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE Copy(IInspectable* source, IInspectable** value) = 0;
  virtual HRESULT STDMETHODCALLTYPE Convert(IInspectable* source, INT32 format,
                                            IInspectable** value) = 0;
  virtual HRESULT STDMETHODCALLTYPE ConvertWithAlpha(IInspectable* source, INT32 format,
                                                     INT32 alpha, IInspectable** value) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateCopyFromBuffer(IInspectable* buffer, INT32 format,
                                                         INT32 width, INT32 height,
                                                         IInspectable** value) = 0;
};
// Serves to turn raw bytes into a runtime buffer, with WriteBytes and then DetachBuffer. The long
// run of methods between them has to stay complete, or DetachBuffer, the 26th method declared
// here, would call something else.
struct IDataWriter : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE get_UnstoredBufferLength(UINT32* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_UnicodeEncoding(INT32* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_UnicodeEncoding(INT32 value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_ByteOrder(INT32* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_ByteOrder(INT32 value) = 0;
  virtual HRESULT STDMETHODCALLTYPE WriteByte(BYTE value) = 0;
  virtual HRESULT STDMETHODCALLTYPE WriteBytes(UINT32 count, BYTE* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE WriteBuffer(IInspectable* buffer) = 0;
  virtual HRESULT STDMETHODCALLTYPE WriteBufferRange(IInspectable* buffer, UINT32 start,
                                                     UINT32 count) = 0;
  virtual HRESULT STDMETHODCALLTYPE WriteBoolean(boolean value) = 0;
  virtual HRESULT STDMETHODCALLTYPE WriteGuid(GUID value) = 0;
  virtual HRESULT STDMETHODCALLTYPE WriteInt16(INT16 value) = 0;
  virtual HRESULT STDMETHODCALLTYPE WriteInt32(INT32 value) = 0;
  virtual HRESULT STDMETHODCALLTYPE WriteInt64(INT64 value) = 0;
  virtual HRESULT STDMETHODCALLTYPE WriteUInt16(UINT16 value) = 0;
  virtual HRESULT STDMETHODCALLTYPE WriteUInt32(UINT32 value) = 0;
  virtual HRESULT STDMETHODCALLTYPE WriteUInt64(UINT64 value) = 0;
  virtual HRESULT STDMETHODCALLTYPE WriteSingle(FLOAT value) = 0;
  virtual HRESULT STDMETHODCALLTYPE WriteDouble(DOUBLE value) = 0;
  virtual HRESULT STDMETHODCALLTYPE WriteDateTime(INT64 value) = 0;
  virtual HRESULT STDMETHODCALLTYPE WriteTimeSpan(INT64 value) = 0;
  virtual HRESULT STDMETHODCALLTYPE WriteString(HSTRING value, UINT32* length) = 0;
  virtual HRESULT STDMETHODCALLTYPE MeasureString(HSTRING value, UINT32* length) = 0;
  virtual HRESULT STDMETHODCALLTYPE StoreAsync(IInspectable** operation) = 0;
  virtual HRESULT STDMETHODCALLTYPE FlushAsync(IInspectable** operation) = 0;
  virtual HRESULT STDMETHODCALLTYPE DetachBuffer(IInspectable** buffer) = 0;
  virtual HRESULT STDMETHODCALLTYPE DetachStream(IInspectable** stream) = 0;
};

#pragma GCC diagnostic pop

// HRESULT is signed, hence the cast of a value with the top bit set. The runtime answers with this
// code when the calling thread has no COM.
constexpr HRESULT kNotInitialized = static_cast<HRESULT>(0x800401F0);

// Pairs the code with the system's text for it. When the system knows no text, FormatMessageW
// returns 0 and leaves `buffer` null, so the view and the message are empty.
OcrFailure failure(HRESULT hr) {
  OcrFailure out{static_cast<std::uint32_t>(hr), {}};
  wchar_t* buffer = nullptr;
  // With ALLOCATE_BUFFER the system allocates the text and stores its address through the pointer
  // argument. IGNORE_INSERTS is needed because no arguments are supplied for placeholders such as
  // %1.
  const DWORD n = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(hr), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring_view text(buffer, n);
  // System messages end in a line break, which would be in the way inside a larger message.
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) {
    text.remove_suffix(1);
  }
  out.message = detail::from_wide(text);
  // Only now, because `text` points into this buffer until from_wide has converted it.
  if (buffer != nullptr) ::LocalFree(buffer);
  return out;
}

// Asks again once the process has joined the multithreaded apartment when
// the calling thread has no COM yet.
template <typename Call>
HRESULT with_com(Call&& call) {
  // Tries first, so a thread that already has COM keeps its apartment. Only the not-initialised
  // code leads to a second attempt; other results go back unchanged. The initialisation is not
  // undone here, so later calls on the thread find it in place.
  HRESULT hr = call();
  if (hr == kNotInitialized) {
    (void)::CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    hr = call();
  }
  return hr;
}

// The factories, looked up once per process and shared by all threads;
// null when the runtime or the class is missing.
struct Factories {
  // Needed to open an engine and to read the size limit.
  IOcrEngineStatics* ocr = nullptr;
  // Needed only for recognition, so an engine can open even when this one is null.
  ISoftwareBitmapStatics* bitmap = nullptr;
};

// Fills both pointers on the first call, while other threads wait in call_once. A failed lookup is
// kept as well: the pointer stays null for the rest of the process, as the lambda does not run
// again. The factories are never released, so callers may use the pointers at any time.
const Factories& factories() {
  static Factories f;
  static std::once_flag once;
  std::call_once(once, [] {
    const rt::Runtime* r = rt::runtime();
    // Returning normally counts as done, so a missing runtime is not looked for again.
    if (r == nullptr) return;
    const rt::String ocr(*r, L"Windows.Media.Ocr.OcrEngine");
    const rt::String bitmap(*r, L"Windows.Graphics.Imaging.SoftwareBitmap");
    (void)with_com([&] {
      // The two lookups are independent; a failure of this one does not prevent the next.
      return r->get_activation_factory(ocr.get(), kIidOcrEngineStatics,
                                       reinterpret_cast<void**>(&f.ocr));
    });
    (void)with_com([&] {
      return r->get_activation_factory(bitmap.get(), kIidSoftwareBitmapStatics,
                                       reinterpret_cast<void**>(&f.bitmap));
    });
  });
  return f;
}

// Takes over the string: it is converted first and deleted afterwards, because `raw` points into
// it. A null buffer gives an empty text, whatever the length says.
std::string hstring_text(const rt::Runtime& r, HSTRING s) {
  UINT32 n = 0;
  const wchar_t* raw = r.string_buffer(s, &n);
  std::string out = detail::from_wide(std::wstring_view(raw, raw == nullptr ? 0 : n));
  r.delete_string(s);
  return out;
}

// Gives none when the text or the rectangle cannot be had, and the caller then skips the word. The
// string is already deleted by the time the rectangle is asked for, so a failure there leaks
// nothing.
std::optional<OcrEngineWord> read_word(const rt::Runtime& r, IOcrWord& word) {
  HSTRING text = nullptr;
  if (FAILED(word.get_Text(&text))) return std::nullopt;
  OcrEngineWord out{.text = hstring_text(r, text)};
  OcrRect box{};
  if (FAILED(word.get_BoundingRect(&box))) return std::nullopt;
  out.x = box.x;
  out.y = box.y;
  out.width = box.width;
  out.height = box.height;
  return out;
}

}  // namespace

// Holds the reference to the engine, released when the last copy of the SystemOcr goes.
struct SystemOcr::Impl {
  Com<IOcrEngine> engine;
};

std::optional<SystemOcr> open_system_ocr() {
  const Factories& f = factories();
  if (f.ocr == nullptr) return std::nullopt;
  auto impl = std::make_shared<SystemOcr::Impl>();
  // Success alone is not enough: the call can succeed and still hand back no engine when none of
  // the profile languages has a recognizer, so the pointer is checked too.
  if (FAILED(
          with_com([&] { return f.ocr->TryCreateFromUserProfileLanguages(impl->engine.out()); })) ||
      !impl->engine) {
    return std::nullopt;
  }
  return SystemOcr(std::move(impl));
}

// The limit belongs to the class, so the engine passed in is not consulted.
std::uint32_t ocr_max_image_dimension(const SystemOcr&) {
  UINT32 m = 0;
  const Factories& f = factories();
  if (f.ocr == nullptr || FAILED(f.ocr->get_MaxImageDimension(&m))) return 0;
  return m;
}

// The pixels go through a data writer into a buffer, from there into a software bitmap, and then
// to the engine, whose operation is polled until it ends. A failure up to fetching the list of
// lines returns its code and message. The Com holders release whatever was obtained so far on each
// of these returns.
std::expected<std::vector<OcrEngineLine>, OcrFailure> ocr_recognize(
    const SystemOcr& engine, std::span<const std::uint8_t> bgra, std::uint32_t width,
    std::uint32_t height) {
  const rt::Runtime* r = rt::runtime();
  const Factories& f = factories();
  // Neither pointer comes with a code of its own, so a missing runtime or bitmap class is reported
  // as a class that is not registered.
  if (r == nullptr || f.bitmap == nullptr) return std::unexpected(failure(REGDB_E_CLASSNOTREG));
  // WriteBytes takes a 32-bit count; a size of 0x100000000 would be cut to 0 by the cast below.
  if (bgra.size() > 0xFFFFFFFFU) return std::unexpected(failure(E_INVALIDARG));

  Com<IInspectable> writer_object;
  const rt::String writer_class(*r, L"Windows.Storage.Streams.DataWriter");
  // Goes through with_com because this thread may differ from the one that looked up the factories
  // and may have no COM yet.
  if (const HRESULT hr =
          with_com([&] { return r->activate_instance(writer_class.get(), writer_object.out()); });
      FAILED(hr)) {
    return std::unexpected(failure(hr));
  }
  Com<IDataWriter> writer;
  // Activation returns the object as IInspectable; the writer's own methods need its own
  // interface.
  if (const HRESULT hr =
          writer_object->QueryInterface(kIidDataWriter, reinterpret_cast<void**>(writer.out()));
      FAILED(hr)) {
    return std::unexpected(failure(hr));
  }
  // WriteBytes copies; it takes a non-const pointer only by its signature.
  if (const HRESULT hr =
          writer->WriteBytes(static_cast<UINT32>(bgra.size()), const_cast<BYTE*>(bgra.data()));
      FAILED(hr)) {
    return std::unexpected(failure(hr));
  }
  Com<IInspectable> buffer;
  // Takes the written bytes out of the writer as a buffer, so no stream has to be stored to. A
  // success without an object would crash the next call, so it is turned into E_POINTER.
  if (const HRESULT hr = writer->DetachBuffer(buffer.out()); FAILED(hr) || !buffer) {
    return std::unexpected(failure(FAILED(hr) ? hr : E_POINTER));
  }
  Com<IInspectable> bitmap;
  if (const HRESULT hr =
          f.bitmap->CreateCopyFromBuffer(buffer.get(), kBgra8, static_cast<INT32>(width),
                                         static_cast<INT32>(height), bitmap.out());
      FAILED(hr)) {
    return std::unexpected(failure(hr));
  }

  Com<IAsyncOcrResult> operation;
  if (const HRESULT hr = engine.impl().engine->RecognizeAsync(bitmap.get(), operation.out());
      FAILED(hr)) {
    return std::unexpected(failure(hr));
  }
  Com<IAsyncInfo> info;
  // Another view of the same operation, the one that tells whether it is still running.
  if (const HRESULT hr =
          operation->QueryInterface(IID_IAsyncInfo, reinterpret_cast<void**>(info.out()));
      FAILED(hr)) {
    return std::unexpected(failure(hr));
  }
  // No time limit: the engine always ends.
  for (;;) {
    // Set anew each round, then overwritten by get_Status. Polling every 5 ms avoids having to
    // implement a completion handler.
    AsyncStatus status = AsyncStatus::Started;
    if (const HRESULT hr = info->get_Status(&status); FAILED(hr)) {
      return std::unexpected(failure(hr));
    }
    if (status == AsyncStatus::Completed) break;
    // Neither running nor completed means cancelled or failed.
    if (status != AsyncStatus::Started) {
      // Stays E_FAIL when the error code cannot be read. If the operation reports a success code
      // although it did not complete, E_ABORT is returned so that the failure never carries a
      // success value.
      HRESULT code = E_FAIL;
      (void)info->get_ErrorCode(&code);
      return std::unexpected(failure(FAILED(code) ? code : E_ABORT));
    }
    ::Sleep(5);
  }
  Com<IOcrResult> result;
  // Valid only after the loop has seen Completed; asking earlier is an error.
  if (const HRESULT hr = operation->GetResults(result.out()); FAILED(hr) || !result) {
    return std::unexpected(failure(FAILED(hr) ? hr : E_POINTER));
  }
  Com<IVectorView<IOcrLine>> lines;
  if (const HRESULT hr = result->get_Lines(lines.out()); FAILED(hr) || !lines) {
    return std::unexpected(failure(FAILED(hr) ? hr : E_POINTER));
  }

  std::vector<OcrEngineLine> out;
  UINT32 line_count = 0;
  // An unreadable count is treated as no lines, and the call succeeds with an empty list.
  if (FAILED(lines->get_Size(&line_count))) line_count = 0;
  for (UINT32 i = 0; i < line_count; ++i) {
    Com<IOcrLine> line;
    // Ends the list but keeps the lines collected before it.
    if (FAILED(lines->GetAt(i, line.out())) || !line) break;
    Com<IVectorView<IOcrWord>> words;
    // Stricter than the step above: a line that cannot give its word list fails the whole
    // recognition, and the lines already collected are dropped.
    if (const HRESULT hr = line->get_Words(words.out()); FAILED(hr) || !words) {
      return std::unexpected(failure(FAILED(hr) ? hr : E_POINTER));
    }
    // Added before any word is read, so a line without readable words remains as an empty entry
    // and the positions of the lines are kept. The reference stays valid because `out` does not
    // grow in the inner loop.
    OcrEngineLine& collected = out.emplace_back();
    UINT32 word_count = 0;
    if (FAILED(words->get_Size(&word_count))) word_count = 0;
    for (UINT32 k = 0; k < word_count; ++k) {
      Com<IOcrWord> word;
      // Failing to fetch a word ends this line's list, and the next line is still read.
      if (FAILED(words->GetAt(k, word.out())) || !word) break;
      // An unreadable word is only skipped: if the second of three fails, the first and third are
      // kept.
      if (auto read = read_word(*r, *word.get())) collected.words.push_back(std::move(*read));
    }
  }
  return out;
}

}  // namespace tw::platform
