#pragma once

// The one object of T for the whole process, created on first use (thread-safe) and never
// destroyed. T derives from ProcessSingleton<T> and, with a private constructor, befriends it.
template <typename T>
class ProcessSingleton
{
public:
    static T *GetInstance()
    {
        static T *const instance = new T();
        return instance;
    }

protected:
    ProcessSingleton() = default;
};
