#include "host/automation_com.h"

#include <windows.h>
// windows.h first: oleauto.h and objbase.h need its types.
#include <objbase.h>
#include <oleauto.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>

#include "util/numbers.h"

namespace tintora {

namespace {

std::string hresultText(HRESULT hr) {
  return "0x" + hexDigits(static_cast<unsigned long>(hr), 8);
}

[[noreturn]] void fail(const std::string& what, HRESULT hr) {
  throw std::runtime_error(what + " (" + hresultText(hr) + ")");
}

// Texts cross in the system's ANSI code page, the way the rest of the program keeps them.
std::wstring wide(const std::string& text) {
  if (text.empty()) return {};
  const int size = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(size), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), out.data(), size);
  return out;
}

std::string narrow(BSTR text) {
  const int length = static_cast<int>(SysStringLen(text));
  if (length == 0) return {};
  const int size = WideCharToMultiByte(CP_ACP, 0, text, length, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_ACP, 0, text, length, out.data(), size, nullptr, nullptr);
  return out;
}

class Variant {
 public:
  Variant() { VariantInit(&value); }
  ~Variant() { VariantClear(&value); }
  Variant(const Variant&) = delete;
  Variant& operator=(const Variant&) = delete;
  VARIANT value;
};

// An owned interface pointer, released when it goes.
template <class Interface>
class Ref {
 public:
  Ref() = default;
  Ref(Ref&& other) noexcept : pointer_(std::exchange(other.pointer_, nullptr)) {}
  Ref& operator=(Ref&& other) noexcept {
    std::swap(pointer_, other.pointer_);
    return *this;
  }
  ~Ref() {
    if (pointer_) pointer_->Release();
  }
  Interface* operator->() const { return pointer_; }
  Interface* get() const { return pointer_; }
  Interface* release() { return std::exchange(pointer_, nullptr); }
  Interface** out() { return &pointer_; }
  void** outVoid() { return reinterpret_cast<void**>(&pointer_); }

 private:
  Interface* pointer_ = nullptr;
};

// The interface a result holds, whether it came as a dispatch or a plain unknown reference.
Ref<IUnknown> unknownFrom(const VARIANT& value, const std::string& what) {
  IUnknown* unknown = nullptr;
  if (value.vt == VT_DISPATCH) unknown = value.pdispVal;
  if (value.vt == VT_UNKNOWN) unknown = value.punkVal;
  if (!unknown) throw std::runtime_error(what + " is not an object");
  Ref<IUnknown> out;
  const HRESULT hr = unknown->QueryInterface(IID_IUnknown, out.outVoid());
  if (FAILED(hr)) fail(what + " is not an object", hr);
  return out;
}

template <class Interface>
Ref<Interface> query(IUnknown* unknown, REFIID iid, const std::string& what) {
  Ref<Interface> out;
  const HRESULT hr = unknown->QueryInterface(iid, out.outVoid());
  if (FAILED(hr)) fail(what, hr);
  return out;
}

DISPID memberId(IDispatch* object, const std::string& name) {
  std::wstring text = wide(name);
  LPOLESTR names[] = {text.data()};
  DISPID id = DISPID_UNKNOWN;
  const HRESULT hr = object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
  if (FAILED(hr)) fail("no member " + name, hr);
  return id;
}

void invoke(IDispatch* object, DISPID id, WORD flags, DISPPARAMS& arguments, Variant& result,
            const std::string& member) {
  EXCEPINFO exception{};
  UINT badArgument = 0;
  const HRESULT hr =
      object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &arguments, &result.value, &exception, &badArgument);
  if (SUCCEEDED(hr)) return;
  std::string description;
  if (hr == DISP_E_EXCEPTION) {
    if (exception.pfnDeferredFillIn) exception.pfnDeferredFillIn(&exception);
    if (exception.bstrDescription) description = ": " + narrow(exception.bstrDescription);
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrHelpFile);
  }
  fail("call of " + member + " failed" + description, hr);
}

// Waits until `done` is signalled or `timeoutMs` has passed (false then). Meanwhile the thread's
// messages go on, all but the user's input, which waits in the queue until the call is over: windows
// repaint, timers run, and calls from other apartments into this one are served.
bool waitDispatching(HANDLE done, int timeoutMs, const std::function<void(bool)>& waitPointer) {
  constexpr UINT kNotInput = QS_POSTMESSAGE | QS_SENDMESSAGE | QS_PAINT | QS_TIMER;
  constexpr UINT kRemoveNotInput = PM_REMOVE | PM_QS_POSTMESSAGE | PM_QS_SENDMESSAGE | PM_QS_PAINT;
  const ULONGLONG start = GetTickCount64();
  const ULONGLONG until = start + static_cast<ULONGLONG>(timeoutMs);
  const ULONGLONG pointerAt = start + kWaitPointerDelayMs;
  bool pointerShown = false;
  bool quit = false;
  WPARAM quitCode = 0;
  bool signalled = false;
  for (;;) {
    const ULONGLONG now = GetTickCount64();
    if (!pointerShown && waitPointer && now >= pointerAt) {
      waitPointer(true);
      pointerShown = true;
    }
    if (now >= until) break;
    ULONGLONG next = until;
    if (!pointerShown && waitPointer) next = (std::min)(next, pointerAt);
    const DWORD woke = MsgWaitForMultipleObjectsEx(1, &done, static_cast<DWORD>(next - now), kNotInput, 0);
    if (woke == WAIT_OBJECT_0) {
      signalled = true;
      break;
    }
    if (woke == WAIT_FAILED) break;
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, kRemoveNotInput)) {
      if (message.message == WM_QUIT) {
        // Kept for the thread's own loop, after the call.
        quit = true;
        quitCode = message.wParam;
        continue;
      }
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  if (!signalled) signalled = WaitForSingleObject(done, 0) == WAIT_OBJECT_0;
  if (pointerShown) waitPointer(false);
  if (quit) PostQuitMessage(static_cast<int>(quitCode));
  return signalled;
}

// A manual-reset event, closed when it goes.
class Event {
 public:
  Event() : handle_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    if (!handle_) throw std::runtime_error("no event for the call");
  }
  ~Event() { CloseHandle(handle_); }
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  HANDLE handle() const { return handle_; }
  void set() { SetEvent(handle_); }

 private:
  HANDLE handle_;
};

// The thread that makes the calls, in the multithreaded apartment: it never needs the window's
// thread to go on, so that thread can wait for it with a time limit. Jobs run in the order given.
// A call the host never answers keeps the thread; it is left to the end of the program.
class CallThread {
 public:
  // The longest wait for the last jobs; a thread that a host has not answered is not waited for.
  static constexpr int kDrainMs = 2000;

  CallThread() : queue_(std::make_shared<Queue>()) {
    std::thread([queue = queue_] { queue->run(); }).detach();
  }
  // Lets the jobs given so far run, the releases of the host's objects among them, and waits a
  // little for them: a host in this apartment must serve them before it goes on.
  ~CallThread() {
    {
      const std::lock_guard lock(queue_->mutex);
      queue_->stopping = true;
    }
    queue_->wake.notify_one();
    if (!stuck_) waitDispatching(queue_->finished.handle(), kDrainMs, nullptr);
  }
  CallThread(const CallThread&) = delete;
  CallThread& operator=(const CallThread&) = delete;

  // Runs `job` on the call thread and waits for it (see waitDispatching). Its result, or the failure
  // it threw; `timedOut` when it did not end within `timeoutMs` (it still runs then).
  template <class Result>
  Result call(std::function<Result()> job, int timeoutMs, const std::function<void(bool)>& waitPointer,
              const std::string& what, bool* timedOut = nullptr) {
    struct Outcome {
      Event done;
      Result result{};
      std::exception_ptr failure;
    };
    auto outcome = std::make_shared<Outcome>();
    post([outcome, job = std::move(job)] {
      try {
        outcome->result = job();
      } catch (...) {
        outcome->failure = std::current_exception();
      }
      outcome->done.set();
    });
    if (!waitDispatching(outcome->done.handle(), timeoutMs, waitPointer)) {
      stuck_ = true;
      if (timedOut) {
        *timedOut = true;
        return Result{};
      }
      throw std::runtime_error(what + " was not answered in time");
    }
    if (outcome->failure) std::rethrow_exception(outcome->failure);
    return std::move(outcome->result);
  }

  // Runs `job` on the call thread without waiting for it.
  void post(std::function<void()> job) {
    {
      const std::lock_guard lock(queue_->mutex);
      queue_->jobs.push_back(std::move(job));
    }
    queue_->wake.notify_one();
  }

 private:
  struct Queue {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> jobs;
    bool stopping = false;
    Event finished;

    void run() {
      const HRESULT hr = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
      for (;;) {
        std::function<void()> job;
        {
          std::unique_lock lock(mutex);
          wake.wait(lock, [this] { return stopping || !jobs.empty(); });
          if (jobs.empty()) break;
          job = std::move(jobs.front());
          jobs.pop_front();
        }
        job();
      }
      if (SUCCEEDED(hr)) CoUninitialize();
      finished.set();
    }
  };
  std::shared_ptr<Queue> queue_;
  bool stuck_ = false;
};

// What the objects of one attachment share: the call thread, the limits and the host's class.
struct Connection {
  std::shared_ptr<CallThread> calls;
  CLSID hostClass{};
  int commandTimeoutMs = 0;
  int propertyTimeoutMs = 0;
  std::function<void(bool)> waitPointer;

  template <class Result>
  Result property(std::function<Result()> job, const std::string& what) const {
    return calls->call<Result>(std::move(job), propertyTimeoutMs, waitPointer, what);
  }
};

// Whether an object is still registered for the class in the running object table. Asked of the
// table alone, under the name RegisterActiveObject gives it ("!" and the class), so a host too busy
// to answer is not asked anything.
bool registered(const CLSID& hostClass) {
  Ref<IRunningObjectTable> table;
  if (FAILED(GetRunningObjectTable(0, table.out()))) return false;
  wchar_t classText[40] = {};
  if (!StringFromGUID2(hostClass, classText, 40)) return false;
  Ref<IMoniker> name;
  if (FAILED(CreateItemMoniker(L"!", classText, name.out()))) return false;
  return table->IsRunning(name.get()) == S_OK;
}

// An interface pointer that lives on the call thread, released there when it goes.
template <class Interface>
class Remote {
 public:
  Remote(std::shared_ptr<const Connection> connection, Interface* pointer)
      : connection_(std::move(connection)), pointer_(pointer) {}
  ~Remote() {
    if (pointer_) connection_->calls->post([pointer = pointer_] { pointer->Release(); });
  }
  Remote(const Remote&) = delete;
  Remote& operator=(const Remote&) = delete;
  Interface* get() const { return pointer_; }
  const Connection& connection() const { return *connection_; }
  const std::shared_ptr<const Connection>& shared() const { return connection_; }

 private:
  std::shared_ptr<const Connection> connection_;
  Interface* pointer_;
};

class DispatchObject : public AutomationObject {
 public:
  DispatchObject(std::shared_ptr<const Connection> connection, IDispatch* dispatch)
      : dispatch_(std::move(connection), dispatch) {}

  std::string getTextProperty(const std::string& name) override {
    IDispatch* object = dispatch_.get();
    return dispatch_.connection().property<std::string>(
        [object, name] {
          Variant result;
          DISPPARAMS none{nullptr, nullptr, 0, 0};
          invoke(object, memberId(object, name), DISPATCH_PROPERTYGET, none, result, name);
          if (result.value.vt != VT_BSTR) {
            const HRESULT hr = VariantChangeType(&result.value, &result.value, 0, VT_BSTR);
            if (FAILED(hr)) fail("property is not a text: " + name, hr);
          }
          return narrow(result.value.bstrVal);
        },
        name);
  }

  void forEachInCollection(const std::string& property, const std::function<bool(AutomationObject&)>& visit) override {
    const Connection& connection = dispatch_.connection();
    IDispatch* object = dispatch_.get();
    Remote<IEnumVARIANT> enumerator(
        dispatch_.shared(),
        connection.property<IEnumVARIANT*>(
            [object, property] {
              DISPPARAMS none{nullptr, nullptr, 0, 0};
              Variant collection;
              invoke(object, memberId(object, property), DISPATCH_PROPERTYGET, none, collection, property);
              const auto collectionObject = query<IDispatch>(unknownFrom(collection.value, property).get(),
                                                             IID_IDispatch, property + " is not an automation object");
              // The standard enumerator hangs under the reserved member id, as a method or a property.
              Variant enumResult;
              invoke(collectionObject.get(), DISPID_NEWENUM, DISPATCH_METHOD | DISPATCH_PROPERTYGET, none, enumResult,
                     property + "._NewEnum");
              return query<IEnumVARIANT>(unknownFrom(enumResult.value, property + "._NewEnum").get(), IID_IEnumVARIANT,
                                         property + " has no enumerator")
                  .release();
            },
            property));

    // One element at a time, so that nothing past the element the caller stops at is fetched.
    IEnumVARIANT* items = enumerator.get();
    for (;;) {
      IDispatch* element = connection.property<IDispatch*>(
          [items, property]() -> IDispatch* {
            Variant item;
            ULONG fetched = 0;
            const HRESULT hr = items->Next(1, &item.value, &fetched);
            if (FAILED(hr)) fail("enumerating " + property + " failed", hr);
            if (hr == S_FALSE || fetched == 0) return nullptr;
            return query<IDispatch>(unknownFrom(item.value, property + " element").get(), IID_IDispatch,
                                    property + " element is not an automation object")
                .release();
          },
          property + " element");
      if (!element) return;
      DispatchObject application(dispatch_.shared(), element);
      if (!visit(application)) return;
    }
  }

  void callWithText(const std::string& method, const std::string& argument) override {
    const Connection& connection = dispatch_.connection();
    IDispatch* object = dispatch_.get();
    bool timedOut = false;
    connection.calls->call<bool>(
        [object, method, text = wide(argument)] {
          VARIANTARG passed;
          VariantInit(&passed);
          passed.vt = VT_BSTR;
          passed.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
          if (!passed.bstrVal) throw std::runtime_error("out of memory");
          DISPPARAMS arguments{&passed, nullptr, 1, 0};
          Variant result;
          try {
            invoke(object, memberId(object, method), DISPATCH_METHOD, arguments, result, method);
          } catch (...) {
            VariantClear(&passed);
            throw;
          }
          VariantClear(&passed);
          return true;
        },
        connection.commandTimeoutMs, connection.waitPointer, method, &timedOut);
    if (!timedOut) return;
    // No answer in time, but the host is still there: it has the command and is busy with it. The
    // question goes to a thread of its own, as the call thread still waits for the host.
    CallThread asking;
    const CLSID hostClass = connection.hostClass;
    if (!asking.call<bool>([hostClass] { return registered(hostClass); }, connection.propertyTimeoutMs,
                           connection.waitPointer, "the running object table"))
      throw std::runtime_error(method + " was not answered, and the host is gone");
  }

 private:
  Remote<IDispatch> dispatch_;
};

}  // namespace

std::unique_ptr<AutomationObject> ComHostAutomation::attachToRunning(const std::string& progId) {
  auto connection = std::make_shared<Connection>();
  connection->calls = std::make_shared<CallThread>();
  connection->commandTimeoutMs = commandTimeoutMs_;
  connection->propertyTimeoutMs = propertyTimeoutMs_;
  connection->waitPointer = waitPointer_;
  struct Attached {
    IDispatch* host = nullptr;
    CLSID hostClass{};
  };
  const Attached attached = connection->property<Attached>(
      [progId] {
        Attached out;
        HRESULT hr = CLSIDFromProgID(wide(progId).c_str(), &out.hostClass);
        if (FAILED(hr)) fail("no class registered for " + progId, hr);
        Ref<IUnknown> running;
        hr = GetActiveObject(out.hostClass, nullptr, running.out());
        if (FAILED(hr)) fail(progId + " is not running", hr);
        out.host = query<IDispatch>(running.get(), IID_IDispatch, progId + " is not an automation object").release();
        return out;
      },
      progId);
  connection->hostClass = attached.hostClass;
  return std::make_unique<DispatchObject>(std::move(connection), attached.host);
}

}  // namespace tintora
