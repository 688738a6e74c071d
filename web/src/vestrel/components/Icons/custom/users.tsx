import { Users } from "lucide-react";
import { lucideDrawing } from "../drawing";

export const qvUsers = lucideDrawing(Users, "qvUsers");
