/*
 * Runs ECMAScript text and calls global functions in a Duktape heap, converting Variants on the
 * way in and out. Evaluate and Call first put what they need into a job in their own stack frame,
 * then enter the engine through duk_safe_call, which runs RunEvaluate or RunCall and catches
 * script errors. The result comes back inside the job. As the job belongs to the outer frame, it
 * is destroyed normally even when the script fails.
 */
#include "platform/servers/private/script_engine.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include <duktape.h>

namespace {

// The engine keeps strings as CESU-8: every UTF-16 unit, surrogates included, on its own.
std::string ToEngineString(std::u16string_view units) {
    std::string bytes;
    bytes.reserve(units.size() * 3);
    for (char16_t u : units) {
        if (u < 0x80) {
            bytes.push_back(static_cast<char>(u));
        } else if (u < 0x800) {
            bytes.push_back(static_cast<char>(0xC0 | (u >> 6)));
            bytes.push_back(static_cast<char>(0x80 | (u & 0x3F)));
        } else {
            // U+20AC becomes E2 82 AC, for example. Each half of a surrogate pair takes this
            // branch too, so a pair is six bytes.
            bytes.push_back(static_cast<char>(0xE0 | (u >> 12)));
            bytes.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
            bytes.push_back(static_cast<char>(0x80 | (u & 0x3F)));
        }
    }
    return bytes;
}

// Back from the engine's form; a code point above U+FFFF becomes a surrogate pair.
std::u16string FromEngineString(std::string_view bytes) {
    std::u16string units;
    units.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        auto b = static_cast<unsigned char>(bytes[i]);
        // The number of bytes that should follow this one. A stray continuation byte counts as 0
        // and becomes a unit of its own.
        int extra = b < 0x80 ? 0 : b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
        char32_t cp = extra == 0 ? b : b & (0x3F >> extra);
        std::size_t j = i + 1;
        // The bound on j ends a sequence that the end of the input cuts off, instead of reading
        // past it.
        for (int k = 0; k < extra && j < bytes.size(); ++k, ++j)
            cp = (cp << 6) | (static_cast<unsigned char>(bytes[j]) & 0x3F);
        i = j;
        if (cp > 0xFFFF) {
            // For example, 0x1F600 less 0x10000 is 0xF600, which gives D83D and DE00.
            cp -= 0x10000;
            units.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            units.push_back(static_cast<char16_t>(cp));
        }
    }
    return units;
}

// An argument made ready for the engine before any engine call: errors inside the engine unwind
// with longjmp, past C++ destructors, so nothing that owns memory may live across those calls.
struct EngineValue {
    Variant::Type type = Variant::Type::Empty;
    double number = 0;
    std::string bytes;
};

EngineValue Prepare(const Variant& value) {
    EngineValue prepared{value.type(), 0, {}};
    if (value.type() == Variant::Type::Bool) {
        bool flag = false;
        value.ToBool(flag);
        prepared.number = flag ? 1 : 0;
    } else if (value.type() == Variant::Type::String) {
        prepared.bytes = ToEngineString(*value.SharedString());
    } else {
        value.ToNumber(prepared.number);
    }
    return prepared;
}

void Push(duk_context* ctx, const EngineValue& value) {
    switch (value.type) {
    case Variant::Type::Null:
        duk_push_null(ctx);
        break;
    case Variant::Type::Bool:
        duk_push_boolean(ctx, value.number != 0);
        break;
    case Variant::Type::Int:
    case Variant::Type::Double:
        duk_push_number(ctx, value.number);
        break;
    case Variant::Type::String:
        duk_push_lstring(ctx, value.bytes.data(), value.bytes.size());
        break;
    default:
        // Empty becomes undefined. Objects do not get here, since Call refuses them first.
        duk_push_undefined(ctx);
        break;
    }
}

// Integral numbers in the 32-bit range come back as integers, other numbers as doubles; an
// object comes back as its string value.
Variant ValueAt(duk_context* ctx, duk_idx_t index) {
    switch (duk_get_type(ctx, index)) {
    case DUK_TYPE_NONE:
    case DUK_TYPE_UNDEFINED:
        return Variant();
    case DUK_TYPE_NULL:
        return Variant::NullValue();
    case DUK_TYPE_BOOLEAN:
        return Variant::Bool(duk_get_boolean(ctx, index));
    case DUK_TYPE_NUMBER: {
        double number = duk_get_number(ctx, index);
        // 3.0 gives Int 3, while 2147483648 stays a double. The range test must come before the
        // cast, which is undefined outside it. Negative zero stays a double because an int would
        // lose its sign, and NaN fails the first comparison.
        if (std::trunc(number) == number && number >= -2147483648.0 && number <= 2147483647.0 &&
            !(number == 0 && std::signbit(number)))
            return Variant::Int(static_cast<int>(number));
        return Variant::Double(number);
    }
    default: {
        duk_size_t length = 0;
        // Converts the value in place on the engine's stack; an error thrown by the script's own
        // toString becomes text instead of ending the call. The bytes belong to the engine, so
        // they are copied before the value is popped.
        const char* bytes = duk_safe_to_lstring(ctx, index, &length);
        return Variant::String(FromEngineString(std::string_view(bytes, length)));
    }
    }
}

struct EvaluateJob {
    std::string code;
    Variant result;
};

duk_ret_t RunEvaluate(duk_context* ctx, void* data) {
    auto* job = static_cast<EvaluateJob*>(data);
    duk_eval_lstring(ctx, job->code.data(), job->code.size());
    job->result = ValueAt(ctx, -1);
    return 0;
}

struct CallJob {
    std::string name;
    std::vector<EngineValue> args;
    Variant result;
};

duk_ret_t RunCall(duk_context* ctx, void* data) {
    auto* job = static_cast<CallJob*>(data);
    // A missing name pushes undefined, which is not callable, so it leaves the same way as a
    // global that is no function. The negative return makes Duktape throw, and Call then reports
    // Exception.
    duk_get_global_lstring(ctx, job->name.data(), job->name.size());
    if (!duk_is_callable(ctx, -1))
        return DUK_RET_REFERENCE_ERROR;
    for (const EngineValue& arg : job->args)
        Push(ctx, arg);
    // Expects the function below its arguments in left-to-right order, and replaces them all with
    // the returned value.
    duk_call(ctx, static_cast<duk_idx_t>(job->args.size()));
    job->result = ValueAt(ctx, -1);
    return 0;
}

// Reached only for an error outside a protected call, which the calls here never leave.
void Fatal(void*, const char*) {
    // Duktape requires that its fatal handler does not return.
    std::abort();
}

} // namespace

struct ScriptEngine::Heap {
    struct Destroy {
        void operator()(duk_context* ctx) const { duk_destroy_heap(ctx); }
    };
    // Null when the heap could not be made, which valid() reports; the deleter is not run for
    // null.
    std::unique_ptr<duk_context, Destroy> context{
        duk_create_heap(nullptr, nullptr, nullptr, nullptr, Fatal)};
};

ScriptEngine::ScriptEngine() : heap_(std::make_unique<Heap>()) {}
// Defined here, where Heap is a complete type, as unique_ptr needs for deleting it.
ScriptEngine::~ScriptEngine() = default;

bool ScriptEngine::valid() const {
    return heap_->context != nullptr;
}

DispStatus ScriptEngine::Evaluate(std::u16string_view code, Variant& result) {
    duk_context* ctx = heap_->context.get();
    if (!ctx)
        return DispStatus::Failed;
    EvaluateJob job{ToEngineString(code), {}};
    duk_int_t rc = duk_safe_call(ctx, RunEvaluate, &job, 0, 1);
    // duk_safe_call leaves the one value asked for on success and on failure alike, so this pop
    // restores the stack in both cases.
    duk_pop(ctx);
    if (rc != DUK_EXEC_SUCCESS)
        return DispStatus::Exception;
    result = std::move(job.result);
    return DispStatus::Ok;
}

DispStatus ScriptEngine::Call(std::u16string_view name, const std::vector<Variant>& args,
                              Variant& result) {
    duk_context* ctx = heap_->context.get();
    if (!ctx)
        return DispStatus::Failed;
    // All arguments are checked before the engine is entered, so a refused call runs no script.
    for (const Variant& arg : args)
        if (arg.type() == Variant::Type::Object)
            return DispStatus::TypeMismatch;
    CallJob job{ToEngineString(name), {}, {}};
    for (const Variant& arg : args)
        job.args.push_back(Prepare(arg));
    duk_int_t rc = duk_safe_call(ctx, RunCall, &job, 0, 1);
    duk_pop(ctx);
    if (rc != DUK_EXEC_SUCCESS)
        return DispStatus::Exception;
    // The caller's result changes only on success.
    result = std::move(job.result);
    return DispStatus::Ok;
}
