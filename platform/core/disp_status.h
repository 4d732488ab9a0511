#pragma once
// The outcome of running a member of an automation object or of converting a value: success or
// one of the standard dispatch failure codes.

enum class DispStatus {
    Ok,
    BadParamCount,
    BadVarType,
    Exception,
    MemberNotFound,
    NoNamedArgs,
    Overflow,
    ParamNotFound,
    TypeMismatch,
    ParamNotOptional,
    Failed,
};
