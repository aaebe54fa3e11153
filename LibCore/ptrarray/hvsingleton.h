#ifndef HVSINGLETON_H
#define HVSINGLETON_H

// Base of every process-wide service: one instance of T, made on first use or
// installed by the application frame. Not locked: each singleton is first used
// on the main thread.
template <class T>
class HVSingleton {
public:
    virtual ~HVSingleton() {}

    // The instance; a default T is made on first use.
    static T* instance();
    // The instance when one exists, else null; never creates one.
    static T* existing_instance() { return s_instance; }
    // Installs the candidate only when no instance exists; true when installed.
    static bool install_instance(T* candidate);
    // Installs the replacement, deleting an owned instance that exists.
    static void replace_instance(T* replacement);
    static bool instance_owned() { return s_owned; }
    // Deletes the instance when owned and forgets it.
    static void release_instance();

protected:
    HVSingleton() {}

private:
    inline static T* s_instance = nullptr;
    inline static bool s_owned = false;
};

template <class T>
T* HVSingleton<T>::instance() {
    if (s_instance != nullptr) return s_instance;
    T* made = new T();
    // The constructor may have installed an instance of its own meanwhile.
    if (s_instance == nullptr) {
        s_instance = made;
        s_owned = true;
    }
    return s_instance;
}

template <class T>
bool HVSingleton<T>::install_instance(T* candidate) {
    if (s_instance != nullptr || candidate == nullptr) return false;
    s_instance = candidate;
    s_owned = true;
    return true;
}

template <class T>
void HVSingleton<T>::replace_instance(T* replacement) {
    if (replacement == s_instance) return;
    T* former = s_owned ? s_instance : nullptr;
    s_instance = replacement;
    s_owned = replacement != nullptr;
    delete former;
}

template <class T>
void HVSingleton<T>::release_instance() {
    T* former = s_owned ? s_instance : nullptr;
    s_instance = nullptr;
    s_owned = false;
    delete former;
}

#endif
