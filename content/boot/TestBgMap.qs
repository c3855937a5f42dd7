// The boot script: the login background panel, the first script the client runs after start.
class TestBgMap
{
    public object dsb;
    public object gameObject;
    public object sprites;
    public object labels;
    public object texs;
    public object grids;
    public object gameObjects;

    public void OnPanelCreate()
    {
        trace "TestBgMap shown";
    }

    // The first screen is done once this panel is up: the login screen closes it and starts its opening.
    public void OnPanelInit()
    {
        QoScirptBehaviour login = QoMain.panelKTLogin;
        if (login != null)
        {
            login.MemberCallEx("OnPanelFirstDone");
        }
    }
}
