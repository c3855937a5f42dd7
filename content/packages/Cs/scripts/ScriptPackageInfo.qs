// The script package's record of itself: the first-script panel is restarted on this package at login.
class ScriptPackageInfo
{
    public string Version()
    {
        return "1";
    }
}
